#!/usr/bin/env python3
"""Writes a small, realistic set of notes, an empty trash and one reminder into
$XDG_DATA_HOME/Nimbrel/, dated relative to now, for the README's screenshots."""
import datetime as dt
import json
import os
import uuid

now = dt.datetime.now().astimezone()
today = now.replace(second=0, microsecond=0)


def at(days_ago, hour, minute):
    moment = (today - dt.timedelta(days=days_ago)).replace(hour=hour, minute=minute)
    return moment.astimezone(dt.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def uid():
    return str(uuid.uuid4()).upper()


call_mum = uid()
pricing = uid()
# Newest first, as the store keeps them.
notes = [
    {"id": uid(), "text": "下午 3:30 和设计组过一遍新版图标 #工作", "createdAt": at(0, 10, 42)},
    {"id": call_mum, "text": "明天早上 9:00 给妈妈打电话 #家", "createdAt": at(0, 9, 15)},
    {"id": uid(), "text": "Coffee beans from the corner shop, $14.50 for 250 g #groceries",
     "createdAt": at(0, 8, 5)},
    {"id": uid(), "text": "Agreed: launch the beta on 2025-03-05, not earlier #work",
     "quote": "Pricing: $4.99 a month or ¥ 1,200 a year? #work", "quoteID": pricing,
     "createdAt": at(1, 17, 20)},
    {"id": uid(), "text": "Qt Quick text layout notes https://doc.qt.io/qt-6/qml-qtquick-text.html",
     "link": "https://doc.qt.io/qt-6/qml-qtquick-text.html", "createdAt": at(1, 15, 2)},
    {"id": uid(), "text": "周末去爬香山，记得带水和充电宝 #周末", "createdAt": at(1, 12, 30)},
    {"id": pricing, "text": "Pricing: $4.99 a month or ¥ 1,200 a year? #work",
     "createdAt": at(1, 11, 8)},
    {"id": uid(), "text": "房租 ¥ 4,800 已转账 #账单", "createdAt": at(2, 20, 45)},
    {"id": uid(), "text": "Read: “The Pragmatic Programmer”, chapter 3 #reading",
     "createdAt": at(2, 19, 10)},
    {"id": uid(), "text": "2025年3月12日 牙医复诊 #健康", "createdAt": at(3, 14, 0)},
    {"id": uid(), "text": "Idea: a #tag page sorted by how often each tag is used",
     "createdAt": at(3, 9, 40)},
    {"id": uid(), "text": "早餐：豆浆油条 ¥ 8", "createdAt": at(4, 7, 50)},
]

tomorrow_nine = (today + dt.timedelta(days=1)).replace(hour=9, minute=0)
reminders = [{
    "id": uid(), "noteID": call_mum, "text": "给妈妈打电话", "fullText": "明天早上 9:00 给妈妈打电话 #家",
    "fireAt": tomorrow_nine.astimezone(dt.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ"),
    "createdAt": at(0, 9, 15),
}]

folder = os.path.join(os.environ["XDG_DATA_HOME"], "Nimbrel")
os.makedirs(folder, exist_ok=True)
for name, value in (("notes.json", notes), ("trash.json", []), ("reminders.json", reminders)):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=2, sort_keys=True)
