#pragma once

// What the client's tests share: the settings, a paying document of their
// own over the card rows of a company database, a terminal that answers
// in-process, and scripts for the card dialog's modal loop.

#include "common/dbcore/eelistused.h"
#include "common/shell/helperfun.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/posxml/posxmlstandin.h"
#include "warehouse/channels/cardterminal/kaardimakse.h"
#include "warehouse/channels/cardterminal/posxml.h"
#include "warehouse/documents/cardterminal.h"

#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QQueue>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <optional>

namespace kaarditerminaltest
{

struct TKtSettings : public IKaardiTerminaliSeaded {
    bool present = true;
    QString url = QStringLiteral("127.0.0.1:1");
    bool trace = false;
    bool tillPrinter = false;
    bool KaardiTerminalOlemas() override { return present; }
    QString GetPosXMLURL() override { return url; }
    bool PosXMLTrace() override { return trace; }
    bool KviitungTshekiPrinteriga() override { return tillPrinter; }
};

// A sales document of type MA as the client sees it: its card rows are a
// query on a transaction of the document's own, as the document module's
// are on its entry transaction.
class TKtDocument : public warehouse::IKaardiTerminaliKasutaja
{
public:
    TKtDocument(db::Database &db, int dokNr)
        : DokNr(dokNr)
        , tr(&db)
        , rows(&db, &tr)
    {
        tr.Params = db::ReadCommittedWait();
        rows.setSQL(QStringLiteral("SELECT * FROM L_MYYK_KAART WHERE DOK_NR = :DOK_NR AND DOK_TYYP_KOOD = "
                                   ":DOK_TYYP_KOOD ORDER BY L_MYYK_KAART_ID"));
    }

    int DokNr;
    double due = 0;
    QString currency = QStringLiteral("EUR");
    int approved = 0, notDone = 0, cancelled = 0;
    QStringList receipts; // "customer|merchant|sale"
    int printFailures = 0;

    double CardAmountDue(QString &valKood) override
    {
        if (due >= 0.01) valKood = currency;
        return due;
    }
    void CardStateChanged() override { ++approved; }
    void CardPaymentNotDone() override { ++notDone; }
    void CardMessage() override { ++cancelled; }
    QString CardTransactionId() override
    {
        return QStringLiteral("MA") + QString::number(DokNr) + QLatin1Char('_');
    }
    db::DataSet *CardPaymentsDataSet() override { return &rows; }
    void CardDocumentKey(int &dokNr, QString &dokTyypKood) override
    {
        dokNr = DokNr;
        dokTyypKood = QStringLiteral("MA");
    }
    void PrintCardReceipt(const QString &customer, const QString &merchant, bool isSale) override
    {
        if (printFailures > 0) {
            --printFailures;
            throw EAppError(QStringLiteral("Printer on kinni"));
        }
        receipts << customer + QLatin1Char('|') + merchant + QLatin1Char('|') + (isSale ? u'1' : u'0');
    }

    db::Transaction tr;
    db::Query rows;
};

// The body of an answer as the terminal writes it.
inline QByteArray ktBody(const QByteArray &http)
{
    return http.mid(http.indexOf("\r\n\r\n") + 4);
}
inline QByteArray ktMessage(const QString &name, const QString &children)
{
    return posxmlstandin::PosXMLMessage(name, children);
}
inline QByteArray ktTransaction(const posxmlstandin::TTransactionAnswer &a)
{
    return ktBody(posxmlstandin::TransactionAnswer(a));
}

// A terminal in the test's own thread: it keeps what the client sends and
// answers a request, one turn of the event loop later, with what the test
// queued for its operation ("ReadCardRequest"); an answer of none is the
// connection ending without one. A request with nothing queued gets
// nothing at all.
class TKtTerminal : public cardterminal::TPosXML
{
public:
    QStringList operations;
    QList<QByteArray> bodies;
    QHash<QString, QQueue<std::optional<QByteArray>>> replies;
    int disconnects = 0;

    void reply(const QString &operation, const QByteArray &body) { replies[operation].enqueue(body); }
    void endsWithoutAnswer(const QString &operation) { replies[operation].enqueue(std::nullopt); }
    // The terminal's own request or a late answer, on the next turn.
    void push(const QByteArray &body)
    {
        QTimer::singleShot(0, this, [this, body] { ProcessResponse(&body); });
    }
    // A value of the i-th request sent, as the terminal would read it.
    QString value(int i, const QString &name, const QString &subName = QString())
    {
        auto parsed = ResponseFromText(QString::fromUtf8(bodies.value(i)));
        return parsed ? parsed->GetValue(name, subName) : QString();
    }
    bool has(int i, const QString &element) const { return bodies.value(i).contains("<" + element.toUtf8()); }
    int indexOf(const QString &operation, int from = 0) const { return operations.indexOf(operation, from); }
    void Disconnect() override { ++disconnects; }

protected:
    void Send(const QByteArray &request) override
    {
        bodies << request;
        auto parsed = ResponseFromText(QString::fromUtf8(request));
        const QString operation = parsed ? parsed->Name() : QString();
        operations << operation;
        QQueue<std::optional<QByteArray>> &queue = replies[operation];
        if (queue.isEmpty()) return;
        const std::optional<QByteArray> answer = queue.dequeue();
        QTimer::singleShot(0, this, [this, answer] { ProcessResponse(answer ? &*answer : nullptr); });
    }
};

// What the user does in the card dialog while its modal loop runs: wait for
// the terminal, press Esc at once, or press Esc or F11 once the buttons
// come on (an error line is shown).
enum class KtUser { Waits, EscAtOnce, EscOnError, F11OnError };

// The script of one showing of the card dialog; the memo as it stood when
// the dialog closed is added to memos.
inline ui::ScriptedUiService::DialogScript ktDialogRuns(KtUser user, QStringList *memos = nullptr)
{
    return [user, memos](QDialog &d) {
        auto &dialog = dynamic_cast<cardterminal::TfdlgKaardiMakse &>(d);
        QEventLoop loop;
        bool acted = false;
        QObject::connect(&dialog, &QDialog::finished, &loop, [&] {
            if (memos) *memos << dialog.memInfo->toPlainText();
            loop.quit();
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (acted) return;
            const bool bothOn = dialog.btCancelClose->isEnabled() && dialog.btRetry->isEnabled();
            if (user == KtUser::EscAtOnce || (user == KtUser::EscOnError && bothOn)) {
                acted = true;
                QTest::keyClick(dialog.memInfo, Qt::Key_Escape);
            } else if (user == KtUser::F11OnError && bothOn) {
                acted = true;
                QTest::keyClick(dialog.memInfo, Qt::Key_F11);
            }
        });
        poll.start(5);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        if (dialog.isVisible()) loop.exec();
    };
}

// The one-line input box: the text typed and OK, or Cancel.
inline ui::ScriptedUiService::DialogScript ktTypes(const QString &text, QStringList *prompts = nullptr)
{
    return [text, prompts](QDialog &d) {
        if (prompts) {
            if (auto *label = d.findChild<QWidget *>(QStringLiteral("Prompt")))
                *prompts << label->property("text").toString();
        }
        d.findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(text);
        d.accept();
    };
}

// Runs the event loop until the condition holds (or 5 s pass).
inline bool ktWaitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

} // namespace kaarditerminaltest
