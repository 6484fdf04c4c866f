#include "common/declarations/declarationwindows.h"

#include "common/declarations/groupsetup.h"
#include "common/declarations/tsdaru.h"
#include "common/registers/selectionlists.h"
#include "platform/ui/uiservice.h"

#include <QApplication>

namespace
{

// A computed table shown for checking: OK confirms it as it stands, also
// when it is empty or its rows have no code to choose by.
class TfmTsdTabel : public TfmLihtValikuList
{
public:
    using TfmLihtValikuList::TfmLihtValikuList;
    void AcceptSelection() override { SetModalResult(ui::mrOk); }
};

} // namespace

void InstallDeclarationWindows()
{
    InstallGroupReportingWindows();
    TTsdAruDialogs &dialogs = TsdAruDialogs();
    dialogs.Review = [](db::DataSet &table, const QString &caption, const QString &settingsKey) {
        TfmTsdTabel list(QApplication::activeWindow(), &table, caption, QString(), QString(), QString(),
            false, settingsKey);
        return ui::execModal(&list) == ui::mrOk;
    };
    dialogs.ChooseSeveral = [](const QString &caption, const QStringList &items, QList<bool> &ticked) {
        TdlgValiMitu dialog(QApplication::activeWindow());
        dialog.setWindowTitle(caption);
        for (int i = 0; i < items.size(); ++i)
            dialog.AddItem(items[i], ticked.value(i));
        if (ui::execModal(&dialog) != ui::mrOk) return false;
        ticked.clear();
        for (int i = 0; i < dialog.Count(); ++i)
            ticked << dialog.Checked(i);
        return true;
    };
}
