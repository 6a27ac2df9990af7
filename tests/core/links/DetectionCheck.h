#pragma once
// Shared by the link tests: one row of a detector's table, and the check of what it gave.

#include "model/Url.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>

struct DetectionRow {
    const char *text;
    const char *url; // "" for nothing
};

// An empty `expected` wants nothing detected.
inline void expectDetected(const char *text, const std::optional<Url> &url, const QString &expected)
{
    if (expected.isEmpty())
        EXPECT_FALSE(url) << text << " gave " << url->text().toStdString();
    else if (!url)
        ADD_FAILURE() << text << " gave nothing";
    else
        EXPECT_EQ(url->text(), expected) << text;
}
