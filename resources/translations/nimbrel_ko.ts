<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="zh_CN">
<context>
    <name>Nimbrel</name>
    <message>
        <source>dayTitle.format</source>
        <extracomment>ICU date pattern of a day header in the note lists</extracomment>
        <translation>yyyy년 M월 d일 EEEE</translation>
    </message>
    <message>
        <source>reminderTime.format</source>
        <extracomment>ICU date pattern of a reminder moment outside yesterday to the day after tomorrow</extracomment>
        <translation>M월 d일 (EEE) HH:mm</translation>
    </message>
</context>
</TS>
