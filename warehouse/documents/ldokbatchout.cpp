#include "warehouse/documents/ldokbatchout.h"

#include <QMenu>

namespace warehouse
{

int PrintLDokBatch(QWidget *, db::DataSet &, int, QProgressBar *, bool, bool)
{
    return 0;
}

int AskLDokCopies(QWidget *, const QString &, const QString &)
{
    return 0;
}

TLDokFinderActions::TLDokFinderActions(QWidget *owner, db::DataSet &rows, QProgressBar *bar)
    : m_owner(owner), m_rows(rows), m_bar(bar)
{
    popPDFActions = new QMenu(owner);
}

TLDokFinderActions::~TLDokFinderActions() = default;

void TLDokFinderActions::SavePdfAndMail(bool, bool) { }

int TLDokFinderActions::AskCopies()
{
    return 0;
}

void TLDokFinderActions::PrintBatch(int, bool, bool) { }

} // namespace warehouse
