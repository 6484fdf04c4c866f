#pragma once

// The one way the demo makes its warehouse documents: through Norvic's
// document module, as a user makes them. A new document of the kind, the
// head's values and each row's article, quantity, price, discount, further
// columns and rate typed in; the kind's screen form prices, taxes, costs and
// totals them, and the module's confirmation posts the entry of the kind's
// posting description and writes the debt of its subledger option. What no
// user could store so (a cost of goods out that the stock does not give, a
// kind without a form) stops the demo.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace db
{
class Transaction;
}

namespace admin
{

struct DemoDocRow {
    DemoDocRow(const QString &article, double quantity, double price, double discount = 0,
        const QString &vatCode = QString())
        : article(article)
        , quantity(quantity)
        , price(price)
        , discount(discount)
        , vatCode(vatCode)
    {
    }

    QString article;
    double quantity = 0;
    double price = 0; // of one unit, in euros, before the discount
    double discount = 0; // percent off the row
    // The VAT rate's code typed into the row; empty: the article's rate of
    // the document's day in the warehouse's country, as the form gives it.
    QString vatCode;
    // The cost typed into the row: of an outgoing row its whole cost, of an
    // incoming one the cost of one unit. Unset: an outgoing row costs the
    // average the stock gives, an incoming one its price after discount. An
    // outgoing cost the stock does not give is one no user can store.
    std::optional<double> cost;
    // Further columns as the window fills them (the order row it fulfils,
    // net weight, origin).
    QVariantMap extra;
};

struct DemoDocument {
    QString type = QStringLiteral("LADU");
    QString kind;
    int documentNumber = 0; // DOK_NR; 0: the type's next

    QDate date;
    int partner = 0;
    int from = 0; // the warehouse the goods leave; 0: none
    int to = 0; // the warehouse they enter; 0: none
    QString number; // DOK_TEG_NR
    QString name; // DOK_TEG_NIMI; empty: what the kind's form calls it
    QString text; // SELGITUS
    QDate due; // MAKSETAHTAEG; null: none
    // For a kind without a screen form (yet): whether it moves stock and
    // wants the buyer's or pays the supplier's money; the form decides
    // otherwise.
    std::optional<bool> movesStock;
    bool wantsReceipt = false;
    bool wantsPayment = false;
    // Further head columns (agent, delivery term, Intrastat data).
    QVariantMap extra;
    QList<DemoDocRow> rows;
    // Its rows bear no VAT whatever the kind's form gives (goods counted in,
    // not bought).
    bool untaxed = false;
    // The books hold the payments of its reference already, which then
    // cover its debt: each is allocated to it in the subledger module.
    bool paidInBooks = false;
};

// While one lives, the demo's documents of a company share one session of
// the warehouse program's modules; the last one ends it, before the
// company's file is finished.
class DemoDocumentSession
{
public:
    DemoDocumentSession();
    ~DemoDocumentSession();
    DemoDocumentSession(const DemoDocumentSession &) = delete;
    DemoDocumentSession &operator=(const DemoDocumentSession &) = delete;
};

// Makes, confirms, posts and records the debt of the document; its head id.
// A refusal of the module or of the company's procedures, a box the module
// shows (but its warning of a sale beyond the stock), a row the stock
// cannot cost or a posting that does not balance stops the demo. The
// demo's transaction is committed before and reads committed after.
int writeDemoDocument(db::Transaction &t, const DemoDocument &document);

// The valid document of the kind corrected through the module: its rows'
// quantities and prices, in their order, typed over and confirmed again;
// the new version's head id.
int correctDemoDocument(db::Transaction &t, const QString &kind, int head, const QList<DemoDocRow> &rows);

// The kind posts as the model kind does (a copy of its posting description
// under the kind's code), unless it has a posting of its own already.
void postDemoKindAs(db::Transaction &t, const QString &kind, const QString &model);

} // namespace admin
