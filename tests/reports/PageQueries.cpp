/*
 * Finds where a given text is printed in a laid-out report and lists page texts in reading order.
 * findAll walks pages by index and each page's items in stored order, returning pointers into the
 * document, so results are usable only while the document lives. findOne requires exactly one
 * match, and textsOf and allTexts reuse itemsOf's order.
 */
#include "PageQueries.h"

#include <QTest>
#include <algorithm>

std::vector<FoundText> findAll(const report::Document& document, const QString& text) {
    std::vector<FoundText> found;
    for (std::size_t page = 0; page < document.pages.size(); ++page)
        for (const report::TextItem& item : document.pages[page].texts)
            if (item.text == text)
                found.push_back({int(page), &item});
    return found;
}

FoundText findOne(const report::Document& document, const QString& text) {
    const std::vector<FoundText> found = findAll(document, text);
    if (found.size() != 1) {
        QTest::qFail(
            qPrintable(QStringLiteral("\"%1\" printed %2 times").arg(text).arg(found.size())),
            __FILE__, __LINE__);
        return {};
    }
    return found.front();
}

std::vector<const report::TextItem*> itemsOf(const report::Page& page) {
    std::vector<const report::TextItem*> items;
    for (const report::TextItem& item : page.texts)
        items.push_back(&item);
    std::stable_sort(items.begin(), items.end(), [](const auto* a, const auto* b) {
        // Baselines within 0.5 count as one line, ordered left to right: items at 100.2 and 100.6
        // sort by x, while items at 100 and 101 sort by baseline.
        if (std::abs(a->baseline - b->baseline) > 0.5f)
            return a->baseline < b->baseline;
        return a->x < b->x;
    });
    return items;
}

QStringList textsOf(const report::Page& page) {
    QStringList texts;
    for (const report::TextItem* item : itemsOf(page))
        texts << item->text;
    return texts;
}

QStringList allTexts(const report::Document& document) {
    QStringList texts;
    for (const report::Page& page : document.pages)
        texts << textsOf(page);
    return texts;
}
