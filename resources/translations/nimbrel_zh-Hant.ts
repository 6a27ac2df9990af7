<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>Nimbrel</name>
    <message>
        <source>dayTitle.format</source>
        <extracomment>ICU date pattern of a day header in the note lists</extracomment>
        <translation>yyyy年M月d日 EEEE</translation>
    </message>
    <message>
        <source>reminderTime.format</source>
        <extracomment>ICU date pattern of a reminder moment outside yesterday to the day after tomorrow</extracomment>
        <translation>M月d日 EEE HH:mm</translation>
    </message>
</context>
</TS>
