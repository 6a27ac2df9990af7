#!/usr/bin/env python3
# Writes reference.json next to this script: for each fixture note text, the token ids
# and the sentence vector that the reference implementation (sentence-transformers on
# paraphrase-multilingual-MiniLM-L12-v2) gives. The C++ provider's tests compare against it.
#
# Rerun (outside the repository's build, in a virtual environment of your own):
#   python3 -m venv /tmp/venv-ref && /tmp/venv-ref/bin/pip install sentence-transformers
#   /tmp/venv-ref/bin/python3 tests/data/embeddings/make_reference.py
# The model comes from the Hugging Face hub by name (cached after the first run). Output is
# deterministic: one CPU thread, one text per encode() call (no padding), components rounded
# to 7 significant digits, so a rerun on the same model revision is byte-identical.

import json
import os

import torch
from sentence_transformers import SentenceTransformer

MODEL_NAME = "sentence-transformers/paraphrase-multilingual-MiniLM-L12-v2"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference.json")

LONG_NOTE = (
    "Notes from the planning session on Tuesday. We went through the whole release checklist again "
    "because the last two releases slipped by more than a week each. The main problems were that the "
    "translations arrived late, the installer was only tested on one machine, and nobody owned the "
    "release notes. Decisions: Maria owns the translations and freezes the strings two weeks before "
    "the release date; Jonas sets up a second test machine with a clean user account and runs the "
    "installer there every Friday; I write the release notes as we go instead of at the end. We also "
    "agreed to cut the scope of the search rework so that it ships in the next release rather than "
    "waiting for the full redesign. Open questions: whether we keep supporting the old import format, "
    "who talks to the designers about the new icons, and whether the beta should run for two weeks or "
    "three. Next meeting on Thursday at ten, same room, bring the list of open bugs sorted by impact."
)

# (group or None, text). Groups hold paraphrases across languages for the search tests.
TEXTS = [
    # Paraphrase groups.
    ("jogging", "今天去公园慢跑了五公里，感觉很好。"),
    ("jogging", "Went jogging in the park this morning, five kilometres, felt great."),
    ("jogging", "跑步"),
    ("jogging", "running"),
    ("meeting", "明天上午十点开会，记得带上季度报告。"),
    ("meeting", "Meeting tomorrow at 10 am, remember to bring the quarterly report."),
    ("meeting", "meeting"),
    ("meeting", "开会"),
    ("groceries", "Einkaufen: Milch, Eier, Brot und Tomaten"),
    ("groceries", "Buy milk, eggs, bread and tomatoes"),
    ("groceries", "牛乳と卵とパンとトマトを買う"),
    ("dentist", "Rendez-vous chez le dentiste jeudi à 15 h"),
    ("dentist", "Cita con el dentista el jueves a las tres de la tarde"),
    ("dentist", "Consulta no dentista na quinta-feira às três da tarde"),
    # The model matches this Korean paraphrase only weakly, so it stays out of the groups.
    (None, "목요일 오후 3시 치과 예약"),
    # One or more ordinary notes per language.
    (None, "周末带孩子去动物园，别忘了防晒霜和水壶。"),
    (None, "这本书的第三章讲的是分布式系统里的一致性问题，值得再读一遍。"),
    (None, "Call the landlord about the broken heating before Friday."),
    (None, "来週の月曜日までに請求書を送ること。"),
    (None, "駅前の新しいラーメン屋、味噌ラーメンがとても美味しかった。"),
    (None, "엄마 생신 선물로 꽃다발 주문하기"),
    (None, "다음 주 화요일에 팀 회식이 있습니다. 장소는 강남역 근처."),
    (None, "Steuererklärung bis Ende Juli abgeben, Belege liegen im Ordner."),
    (None, "Acheter un cadeau pour l'anniversaire de Léa, peut-être un livre."),
    (None, "Llamar al fontanero: el grifo de la cocina sigue goteando."),
    (None, "Husk at købe rugbrød og smør på vej hjem."),
    (None, "Møte med naboen om gjerdet på lørdag klokka elleve."),
    (None, "Boka tvättstugan till söndag eftermiddag."),
    (None, "Fiets naar de fietsenmaker brengen, de achterband is lek."),
    (None, "Prenotare il ristorante per la cena di venerdì, siamo in sei."),
    (None, "Renovar o passaporte antes da viagem a Lisboa em setembro."),
    # Tokenizer edge cases.
    (None, "🎉"),
    (None, "Geburtstagsparty 🎂🎈 am Samstag, alle eingeladen! 😀"),
    (None, "下周和Anna讨论project plan，顺便看看Q3的budget"),
    (None, "Ideen für das Wochenende #familie #ausflug"),
    (None, "Read later: https://example.org/articles/2024/async-io?ref=notes&lang=en"),
    (None, "Gate code 4821, room 305, call +45 31 22 19 08 after 18:30"),
    (None, "ＡＢＣ１２３ full-width letters and Cafe\u0301 with a combining accent"),
    (None, "  Shopping list:\n- apples\n- coffee\tbeans\n\n  "),
    (None, LONG_NOTE),
    (None, "東京への出張メモ：" + "会議、資料作成、顧客訪問、報告書の提出。" * 12),
]


def versions() -> str:
    import sentence_transformers
    import tokenizers
    import transformers

    return (
        f"sentence-transformers {sentence_transformers.__version__}, transformers {transformers.__version__}, "
        f"tokenizers {tokenizers.__version__}, torch {torch.__version__}"
    )


def round7(x: float) -> float:
    return float(f"{x:.7g}")


def main() -> None:
    torch.manual_seed(0)
    torch.set_num_threads(1)
    torch.use_deterministic_algorithms(True)

    model = SentenceTransformer(MODEL_NAME, device="cpu")
    model.eval()
    max_len = model.max_seq_length

    revision = None
    try:
        from huggingface_hub import model_info

        revision = model_info(MODEL_NAME).sha
    except Exception:
        revision = None

    getdim = getattr(model, "get_embedding_dimension", None) or model.get_sentence_embedding_dimension
    dimension = getdim()

    entries = []
    for group, text in TEXTS:
        # The same preprocessing encode() runs: the model's tokenizer, truncated at max_seq_length.
        ids = model.preprocess([text])["input_ids"][0].tolist()
        direct = model.tokenizer(text, truncation=True, max_length=max_len)["input_ids"]
        if ids != direct:
            raise SystemExit(f"preprocess and tokenizer disagree on {text!r}")
        vec = model.encode(text, convert_to_numpy=True)
        entry = {"text": text}
        if group is not None:
            entry["group"] = group
        full = model.tokenizer(text, truncation=False)["input_ids"]
        entry["truncated"] = len(full) > max_len
        entry["input_ids"] = ids
        entry["vector"] = [round7(float(v)) for v in vec]
        entries.append(entry)

    out = {
        "model": MODEL_NAME,
        "revision": revision,
        "max_seq_length": max_len,
        "dimension": dimension,
        "normalized": any(type(m).__name__ == "Normalize" for m in model),
        "pooling": "mean over tokens with attention mask 1",
        "made_with": versions(),
        "texts": entries,
    }
    # One line per field, ids and vectors included, so a diff shows which text changed.
    def dump(v):
        return json.dumps(v, ensure_ascii=False)

    lines = ["{"]
    for key in (
        "model",
        "revision",
        "max_seq_length",
        "dimension",
        "normalized",
        "pooling",
        "made_with",
    ):
        lines.append(f" {dump(key)}: {dump(out[key])},")
    lines.append(' "texts": [')
    for i, entry in enumerate(entries):
        fields = [f"  {dump(k)}: {dump(v)}" for k, v in entry.items()]
        tail = "," if i + 1 < len(entries) else ""
        lines.append(" {\n" + ",\n".join(fields) + "\n }" + tail)
    lines.append(" ]")
    lines.append("}")
    text = "\n".join(lines) + "\n"
    json.loads(text)  # what we write must parse back
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
