#pragma once

#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QObject>
#include <QString>

class TdmMainData;

// A piece of work that the suite maker's staff did for the open company,
// offered for the company's service card so that it can be billed: by the
// window base for the firm's own employees, and by the electronic TSD
// export once its file is written.
struct TRegTeenusData {
    // What to do when the service card has a row of the article already.
    enum WhenPresent {
        wpAddNew = 0, // "Lisa uuena"
        wpOverwrite = 1, // "Kirjuta üle"
        wpAddToQuantity = 2, // "Lisa kogusele"
        wpNothing = 3, // "Ei tee midagi"
    };
    // What to do when it has none.
    enum WhenAbsent {
        waAddNew = 0, // "Lisa uuena"
        waNothing = 1, // "Ei tee midagi"
    };
    // Whether the card's row is marked done.
    enum MarkDone {
        mdNo = 0, // "Ei"
        mdYes = 1, // "Jah"
        mdToCheck = 2, // "Märgi vaja kontrollida"
    };

    QString ArticleCode; // the service article of the job
    QString ArticleName;
    QDate Date;
    double Quantity = 1;
    int WhenPresentMethod = wpAddNew;
    int WhenAbsentMethod = waAddNew;
    int MarkDoneAs = mdToCheck;
    // For the invoice, when it should differ from the article's name.
    QString InvoiceText;
    // For the service card.
    QString OwnText;
    // Confirmed by the user in a dialog first.
    bool Ask = true;
    bool ArticleEditable = false;
    bool QuantityEditable = false;
    bool DateEditable = false;
    int Option1 = 1;
    int Option2 = 2;
    // Where the job went; the callers leave them zero.
    int ServiceCardId = 0;
    int ServiceLineId = 0;
    int BillingMode = 0;
};

// Registers service jobs on the client companies' service cards of the
// common database. The programs of this suite keep no service cards: a job
// is never registered, and nothing is asked or written.
class TdmFirTeenuseReg : public QObject
{
    Q_OBJECT
public:
    explicit TdmFirTeenuseReg(TdmMainData *mainData = nullptr, QObject *owner = nullptr);
    ~TdmFirTeenuseReg() override;

    // Whether the job was registered: never here.
    bool CanRegister(const TRegTeenusData &job);

    // On the common database; none of them is used while registration is
    // not available.
    db::Transaction trTeenused;
    db::Query quTeenindusKaardid;
    db::Query quTeenusedKliendile;
    db::MemTable mtTeenindusKaardid;
    db::SqlStatement sqlTeenused;
};

// The registration module, made on first use (owned by the application when
// there is one) and the same one afterwards.
TdmFirTeenuseReg *GetFirTeenuseReg();
