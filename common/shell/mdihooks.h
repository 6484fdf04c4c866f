#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

// A billable service that a window registers after a mail was sent, when the
// open company registers services. The code is the first text; an empty code
// registers nothing.
struct TServiceRegistration {
    QString Code;
    QString Name;
    QDate Date;
    double Quantity = 0;
    QString Description;
};

// Codes that a window sends to the windows linked to it.
enum TLinkedWindowCode : int {
    lwnDestroying = 1, // the sender is being destroyed
    lwnAccepted = 2, // the sender's entry or document was accepted
};

// The hooks through which the MDI child base (printing, export, PDF and mail,
// the information-system button, linked windows) lets a derived window take
// part. The base inherits this class next to its widget class and calls the
// hooks; a window overrides those it needs. The defaults are constant and
// neither read nor change the window.
class TfmMDIBaasHooks
{
public:
    virtual ~TfmMDIBaasHooks();

    // name=value lines that identify the window's document for the
    // information system ("KANDE_NR=" and the entry number, for example).
    virtual void FillTsKeys(QStringList &keys);
    // State of the document for the information-system button: 0 and 2 allow
    // an explanation, 5 a question, any other value is refused.
    virtual int GetTsDocState();
    // User name of the document's author; empty when there is none.
    virtual QString GetInfoText();
    // True: "Salvesta PDF..." asks for a folder instead of a file name.
    virtual bool PdfSaveAsksFolder();
    // After the window's own PDF was attached and before the mail goes out:
    // 0 when the PDF is a temporary file, 1 when it was saved first.
    virtual void AddMailAttachments(int mailKind);
    // At the end of both mail commands, also after a failed sending.
    virtual void CleanupMailAttachments();
    // Fills the record of a service to register after a mail; true registers
    // it. By default true exactly when the record already has a code.
    virtual bool FillServiceRegistration(TServiceRegistration &registration);
    // Subfolder of the company documents folder for exports and PDF files;
    // empty for the documents folder itself.
    virtual QString GetExportSubdir();
    // A linked window notified this one (TLinkedWindowCode).
    virtual void LinkedWindowNotify(QWidget *sender, int code);

    // The window's information-system keys: filled once through FillTsKeys on
    // first use and kept for the life of the window; launchers add the
    // report's filter parameters to it.
    QStringList &GetTsKeys();

private:
    std::unique_ptr<QStringList> m_tsKeys;
};
