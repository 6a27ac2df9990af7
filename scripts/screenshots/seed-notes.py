#!/usr/bin/env python3
"""Writes a small, realistic set of notes, a few trashed notes and reminders (one of them already
past) into $XDG_DATA_HOME/Nimbrel/, dated relative to now, for the README's screenshots, so that
every page of the panel has something to show."""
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
rent = uid()
passport = uid()
standup = uid()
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
    {"id": passport, "text": "Renew passport", "createdAt": at(2, 21, 5)},
    {"id": uid(), "text": "房租 ¥ 4,800 已转账 #账单", "createdAt": at(2, 20, 45)},
    {"id": uid(), "text": "Read: “The Pragmatic Programmer”, chapter 3 #reading",
     "createdAt": at(2, 19, 10)},
    {"id": uid(), "text": "2025年3月12日 牙医复诊 #健康", "createdAt": at(3, 14, 0)},
    {"id": uid(), "text": "Idea: a #tag page sorted by how often each tag is used",
     "createdAt": at(3, 9, 40)},
    {"id": rent, "text": "周五前交物业费 ¥ 650 #账单", "createdAt": at(3, 8, 30)},
    {"id": uid(), "text": "早餐：豆浆油条 ¥ 8", "createdAt": at(4, 7, 50)},
]

# Most recently deleted first; the trash page groups them by the day they were written.
trash = [
    {"id": uid(), "text": "买牛奶 ¥ 12 #超市", "createdAt": at(0, 7, 30)},
    {"id": uid(), "text": "Move the stand-up to 10:30? #work",
     "quote": "Stand-up at 9:45 every day, in the small meeting room #work", "quoteID": standup,
     "createdAt": at(1, 16, 40)},
    {"id": standup, "text": "Stand-up at 9:45 every day, in the small meeting room #work",
     "createdAt": at(1, 9, 0)},
    {"id": uid(), "text": "旧的周报模板，已经不用了 #工作", "createdAt": at(3, 18, 20)},
    {"id": uid(), "text": "Guest Wi-Fi password changed, ask at the front desk",
     "createdAt": at(5, 11, 15)},
]



def moment(value):
    return value.astimezone(dt.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


tomorrow_nine = (today + dt.timedelta(days=1)).replace(hour=9, minute=0)
in_three_days = (today + dt.timedelta(days=3)).replace(hour=10, minute=0)
yesterday_evening = (today - dt.timedelta(days=1)).replace(hour=20, minute=0)
# Ascending by moment, as the store keeps them. The past one stays listed under "已过期" while the
# app has no notification permission (the script's bus has no notification server).
reminders = [
    {"id": uid(), "noteID": rent, "text": "交物业费", "fullText": "周五前交物业费 ¥ 650 #账单",
     "fireAt": moment(yesterday_evening), "createdAt": at(3, 8, 30)},
    {"id": uid(), "noteID": call_mum, "text": "给妈妈打电话", "fullText": "明天早上 9:00 给妈妈打电话 #家",
     "fireAt": moment(tomorrow_nine), "createdAt": at(0, 9, 15)},
    {"id": uid(), "noteID": passport, "text": "Renew passport", "fullText": "Renew passport",
     "fireAt": moment(in_three_days), "createdAt": at(2, 21, 5)},
]

folder = os.path.join(os.environ["XDG_DATA_HOME"], "Nimbrel")
os.makedirs(folder, exist_ok=True)
for name, value in (("notes.json", notes), ("trash.json", trash), ("reminders.json", reminders)):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=2, sort_keys=True)
