<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE" sourcelanguage="zh_CN">
<context>
    <name>Nimbrel</name>
    <message>
        <source>dayTitle.format</source>
        <extracomment>ICU date pattern of a day header in the note lists</extracomment>
        <translation>EEEE d MMMM yyyy</translation>
    </message>
    <message>
        <source>reminderTime.format</source>
        <extracomment>ICU date pattern of a reminder moment outside yesterday to the day after tomorrow</extracomment>
        <translation>EEE d MMM HH:mm</translation>
    </message>
</context>
</TS>
