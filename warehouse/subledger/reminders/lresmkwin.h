#pragma once

// The window of one reminder letter: its debtor, kind and debts, its cost
// invoice and log, its deletion, and its printing, PDF and mail through the
// letters' output (lresmkout.h). The letter is shown, not edited.

#include "common/shell/mdibaas.h"

#include <QMap>

class QPushButton;
class QTableView;
class TDBEdit;
class TdmLResProblMemo;

namespace db
{
class DataSetModel;
}

class TfmLResProblMemo : public TfmMDIBaas
{
    Q_OBJECT
public:
    TfmLResProblMemo(QWidget *owner, int letterId);
    ~TfmLResProblMemo() override;

    TDBEdit *edNr = nullptr;
    TDBEdit *edSeisuga = nullptr;
    TDBEdit *edPartner = nullptr;
    TDBEdit *edKirjaLiik = nullptr;
    TDBEdit *dbtKuluArveHeadId = nullptr;
    TDBEdit *edValKood = nullptr;
    TDBEdit *edVolgKokku = nullptr;
    QTableView *DBGrid1 = nullptr;
    TDBEdit *edMadeBy = nullptr;
    TDBEdit *edMade = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QAction *Toimingutelogi1 = nullptr;
    QAction *mnuKustuta = nullptr;
    QAction *mnuAvaKuluarve = nullptr;
    QAction *mnuAvaAlusdokument = nullptr;

    TdmLResProblMemo *Module() const { return m_module; }
    // True when the window shows that letter.
    bool IsCurrentLetter(int letterId) const;
    void UpdateCaption();

    // 1 prints, 2 previews, 3 writes the PDF fileName; with related, a
    // printed letter's invoices are printed too. False when nothing was put
    // out (no usable print form says nothing).
    bool PrintLetter(int mode, const QString &fileName, bool related);
    void LogAction(int code, const QString &explanation);

    bool CanPrint() override;
    void Print(int copies) override;
    void Preview() override;
    bool ExportPdf(const QString &fileName, bool forMail) override;
    QString GetMailRecipient() override;
    QString GetDefaultFileName(const QString &extension) override;
    bool ResetMailFields() override;
    QString ExpandTemplate(const QString &templ, const QString &fileName) override;
    void AddMailAttachments(int mailKind) override;
    void CleanupMailAttachments() override;
    void AfterFileAction(int kind, const QString &text) override;
    bool FormCloseQuery() override;

    void mnuKustutaClick();
    void Toimingutelogi1Click();
    void OpenExpenseInvoice();
    void OpenRowDocument();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void bind();

    TdmLResProblMemo *m_module = nullptr;
    db::DataSetModel *m_rowsModel = nullptr;
    // The related invoices' PDF files of the mail being made: path = name.
    QMap<QString, QString> m_attachments;
};

// The open window showing the letter, none when there is none.
TfmLResProblMemo *FindLetterWindow(int letterId);

namespace warehouse
{
// The letter in its window: the open one brought forward, else a new one
// shown in the main window's area. Nothing for 0.
TfmLResProblMemo *OpenLetterWindow(int letterId);
} // namespace warehouse
