#!/usr/bin/env python3
"""Writes tokenizer_ids.json: the input ids the model's own tokenizer gives for each text.

Usage: make_tokenizer_ids.py MODEL_DIR > tokenizer_ids.json
MODEL_DIR holds the model's tokenizer.json (sentence-transformers/paraphrase-multilingual-MiniLM-L12-v2).
Needs the `tokenizers` package from PyPI (made with 0.22.1). tokenizer.json already carries the model's truncation to 128
tokens and the <s> ... </s> template, so encode() gives exactly what the model is fed.
"""
import json
import sys

from tokenizers import Tokenizer

TEXTS = [
    ("zh", "今天去公园慢跑了，感觉很好。"),
    ("zh", "明天下午三点开会，记得带上季度报告。"),
    ("zh", "跑步"),
    ("en", "Meeting with the design team tomorrow at 10am."),
    ("en", "Buy milk, eggs and bread on the way home!"),
    ("ja", "明日の朝、歯医者の予約があります。"),
    ("ja", "カタカナとひらがなと漢字が混ざった文章です"),
    ("ko", "내일 오후에 친구와 커피를 마시기로 했어요."),
    ("de", "Übermorgen muss ich die Steuererklärung abschließen."),
    ("fr", "N'oublie pas d'appeler le médecin à 14 h."),
    ("es", "¿Dónde está la reunión del jueves? ¡Mañana lo confirmo!"),
    ("da", "Husk at købe rugbrød og æbler på vej hjem."),
    ("nb", "Møte med styret på fredag, ta med årsrapporten."),
    ("sv", "Glöm inte att vattna blommorna på söndag."),
    ("nl", "Vergeet niet de fietsband te plakken vóór zaterdag."),
    ("it", "Ricordati di prenotare il ristorante per venerdì sera."),
    ("pt", "Não esquecer a reunião com o João às 9h de amanhã."),
    ("emoji", "Birthday party 🎉🎂 for Anna 👩‍👩‍👧 on Saturday ❤️"),
    ("mixed", "周五 review the PR #42 with 田中さん and Jürgen"),
    ("url", "Read https://example.com/path?q=1&lang=zh-CN before the call"),
    ("tags", "#work #todo 准备周报 #读书笔记"),
    ("fullwidth", "ＡＢＣ　１２３４５６，ｆｕｌｌ－ｗｉｄｔｈ！"),
    ("accents", "Cafe\u0301 na\u00efve r\u00e9sum\u00e9 \u00c5ngstr\u00f6m ﬁne ﬂow"),
    ("whitespace", "  two  spaces\tand a tab\nand a newline   "),
    ("empty", ""),
    ("spaces only", "   \t "),
    ("digits", "Call 555-0123 at 09:30, room 4B (2nd floor)."),
    ("unknown", "Odd symbols: \u2603 \u16a0\u16a2 \U0001d11e \ue000 and \u200b zero width"),
    ("graphemes", "\uff22\u0308 \uff21\u0308x c\u0301\u200dd e\u0301 \u00a8"),
    ("next line", "one\u0085two\u3000three\u00a0four\u2028five"),
    ("special strings", "literal <s> and </s> and <pad> <unk> <mask> in a note"),
    ("long", " ".join(["Dies ist ein sehr langer Satz über das Wetter in Berlin und München,"] * 20)),
    ("long zh", "今天天气很好，我们去公园散步，然后在湖边喝茶聊天。" * 12),
]


def main():
    tokenizer = Tokenizer.from_file(f"{sys.argv[1]}/tokenizer.json")
    cases = [{"name": name, "text": text, "ids": tokenizer.encode(text).ids} for name, text in TEXTS]
    json.dump({"model": "sentence-transformers/paraphrase-multilingual-MiniLM-L12-v2", "cases": cases},
              sys.stdout, ensure_ascii=False, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
