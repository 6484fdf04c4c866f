#pragma once

// The print data of a document class whose forms are picked from both
// databases: the forms of the class in the common and in the company
// database, read when the data opens, counted, a remembered choice settled
// against them, and the chosen one printed, previewed or written to PDF.

#include "common/printdata/printerdata.h"

#include <QString>
#include <memory>

class TFormListPrinterData : public TfmBaasPrinterData
{
    Q_OBJECT
public:
    TFormListPrinterData(int documentClass, QObject *owner = nullptr);
    ~TFormListPrinterData() override;

    // DOK_KLASS, VORM_ID, VORM_NIMI, VORM_SISU of the class, by VORM_ID.
    std::unique_ptr<db::Query> quTrykiVormKesk;
    std::unique_ptr<db::Query> quTrykiVormFirma;

    int DocumentClass() const { return m_documentClass; }

    // Starts the transactions, opens the base data, then the class's own
    // datasets, then reads the forms of the class; errors pass on. The
    // document id is not used.
    bool OpenData(qint64 documentId = 0) override;
    void CloseData() override;

    // The forms of the class in both databases together.
    int FormCount() const;

    // Which remembered ids mean "nothing remembered": only 0, so that a
    // negative id keeps the remembered database, or every id up to 0, so
    // that the company's list is taken whenever it has forms.
    enum class TUnsetFormId { Zero, NotPositive };

    // Settles a remembered form choice: a company form only while the
    // company has forms, the company's list first when nothing is
    // remembered, the list's first form when the remembered one is gone.
    // formId becomes 0 and name empty when the chosen list is empty.
    void SettleFormChoice(int &formId, bool &own, QString &name, TUnsetFormId unset) const;

    // With the form formId of the company's (own) or the common list: 1
    // prints, 2 previews, 3 writes the PDF file; true when done. Raises
    // "Trükivorm määramata", "Ootamatu iPrintOpt" or "Failinimi
    // väärtustamata !".
    bool PrintChosenForm(int formId, bool own, int printOpt, const QString &fileName);

protected:
    // The class's own datasets, between the base data and the forms.
    virtual void OpenClassData() { }
    virtual void CloseClassData() { }
    // The chosen form is loaded; the datasets may be set for its start.
    virtual void BeforeFormPrint() { }

private:
    int m_documentClass;
};
