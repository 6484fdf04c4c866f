#pragma once

// Output of many warehouse documents at once, over the rows of a found list
// (one row per document version, the columns of the warehouse-document
// finder's query): printing, PDF files, e-mail and the finder's "Saada"
// menu. Only documents in state 0 go out; each one sent out is logged in
// L_DOK_LOG.

#include <QString>

class QAction;
class QMenu;
class QProgressBar;
class QWidget;

namespace db
{
class DataSet;
}

namespace warehouse
{

// Prints, from the first row, each document in state 0 whose partner passes
// the filter (postOnly: ARVE_POSTIGA = 1, faxOnly: ARVE_FAKSIGA = 1), in
// `copies` copies (at most 5), logging action 3 for each; moves the bar
// when given. Returns how many documents were printed.
int PrintLDokBatch(
    QWidget *owner, db::DataSet &rows, int copies, QProgressBar *bar, bool postOnly, bool faxOnly);

// The copy count asked through the print confirmation; 0 when cancelled.
int AskLDokCopies(QWidget *owner, const QString &caption, const QString &text);

// The "Saada" menu of the warehouse-document finder and its actions over
// the finder's rows. The menu belongs to the owner widget.
class TLDokFinderActions
{
public:
    TLDokFinderActions(QWidget *owner, db::DataSet &rows, QProgressBar *bar);
    ~TLDokFinderActions();
    TLDokFinderActions(const TLDokFinderActions &) = delete;
    TLDokFinderActions &operator=(const TLDokFinderActions &) = delete;

    QMenu *popPDFActions = nullptr;

    // Saves the found documents as PDF files and/or mails them to the
    // partners who want invoices by e-mail.
    void SavePdfAndMail(bool save, bool mail);
    int AskCopies();
    void PrintBatch(int copies, bool postFilter, bool faxFilter);

private:
    QWidget *m_owner;
    db::DataSet &m_rows;
    QProgressBar *m_bar;
};

} // namespace warehouse
