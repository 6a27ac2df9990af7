#pragma once
// One note of the timeline's fallback list with the reason it was found.

#include "model/Note.h"
#include "search/SemanticSearch.h"

struct SemanticHit {
    Note note;
    SemanticHitKind kind = SemanticHitKind::Lexical;

    QUuid id() const { return note.id; }
    friend bool operator==(const SemanticHit &, const SemanticHit &) = default;
};
