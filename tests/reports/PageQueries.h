#pragma once

#include "reports/PageModel.h"

#include <QStringList>
#include <vector>

// Looks at laid-out pages the way a reader of the paper would.
struct FoundText {
    int page = -1;
    const report::TextItem* item = nullptr;
};

// Every place where exactly `text` is printed, in page and reading order.
std::vector<FoundText> findAll(const report::Document& document, const QString& text);
// The one place; fails the test when there is none or more than one.
FoundText findOne(const report::Document& document, const QString& text);
// The text items of one page, top to bottom and left to right.
std::vector<const report::TextItem*> itemsOf(const report::Page& page);
// The texts of one page, in the same order.
QStringList textsOf(const report::Page& page);
// All texts of the document in reading order.
QStringList allTexts(const report::Document& document);
