#pragma once

// The print data of reminder letters (document class 14): the datasets the
// letter print forms name, opened for one letter, and the printing of a
// letter through the form of its kind in the debtor's language.

#include "common/printdata/printerdata.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TfmLResMkPrinterData : public TfmBaasPrinterData
{
    Q_OBJECT
public:
    static constexpr int DokKlass = 14;

    explicit TfmLResMkPrinterData(QObject *owner = nullptr);
    ~TfmLResMkPrinterData() override;

    // The letter's head with its debts by age (RES_MK_HEAD_ID).
    std::unique_ptr<db::Query> DOKUMENDI_PAIS;
    // Its debts, VOLG and VOLG_VAL calculated.
    std::unique_ptr<db::Query> DOKUMENDI_READ;
    // The debtor; PART_LEPING_PEATATUD calculated for a service firm.
    std::unique_ptr<db::Query> PARTNER;
    // The company's accounts printed on invoices.
    std::unique_ptr<db::Query> PANGA_KONTOD;
    // The letter's kind.
    std::unique_ptr<db::Query> RES_MK_LIIK;

    // The letter letterId (0 keeps the one set before); false when there is
    // no such letter, and then nothing is open.
    bool OpenData(qint64 letterId) override;
    void CloseData() override;

    // 1 prints, 2 previews, 3 writes the PDF file fileName; false with
    // ErrorText when the kind has no form for the debtor or it cannot be
    // read.
    bool PrintLetter(int mode, const QString &fileName = QString());
    QString ErrorText;

    // The form of the debtor's language (KASUTA_TEIST_KEELT 0, 1, 2): the
    // third language's when the partner uses it and it is set, else the
    // second's likewise, else the main one; own is true for a form of the
    // company's database (TRYKIVORM_OMA 2). 0 when that form is not set.
    static int ChooseLetterForm(
        int partnerLanguage, const int formIds[3], const int formPlaces[3], bool &own);

private:
    // The content of the chosen form; false when it cannot be read.
    bool LoadPrintForm(int formId, bool own);
    QByteArray m_form;
    int m_formId = 0;
    bool m_formOwn = false;
};
