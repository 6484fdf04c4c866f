#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What the new-count dialog hands on once its checks have passed: the
// warehouse, the count date and name, and the conditions that choose the
// articles. The act window stores them in the new act's head; the list of
// the chosen articles and the refusal test read them too.
struct TInvNewCountParams {
    QDate date; // "Arvestuskuup:"
    int warehouseId = 0; // OMA_LADU_ID
    QString warehouseText; // as the warehouse combo shows it
    QString name; // "Nimi:", trimmed
    // Filter texts of the filter translator, trimmed; empty means none.
    QString groupFilter; // on ART_G_ID, integers
    QString articleFilter; // on ART_ID, quoted texts, inner blanks kept
    QString supplierFilter; // on the main supplier's PART_ID, integers
    QString classFilter; // on the article account class, integers
    int condition = 0; // 0..4 of "Artiklite üldtingimus"
    QString conditionText; // the chosen condition's caption
    // The company's default account classes of stocked and other articles,
    // which stand in for an article without a class of its own (0: none).
    int defaultClassStocked = 0;
    int defaultClassNotStocked = 0;
};

// Appends the select of the articles the count takes: stocked articles
// narrowed by the condition and the four filters. extraColumns (when not
// empty) follow ARTIKKEL.ART_ID in the select list. On return connector
// holds "AND " for the caller's own further conditions. Every typed value
// reaches the text through the filter translator, as a quoted literal or a
// plain number; a filter it refuses raises its error.
void AppendInvArticleSelect(
    const TInvNewCountParams &params, QStringList &lines, QString &connector, const QString &extraColumns);
