/*
 * Keeps the program's text export and print export modules and finds the dataset behind a grid.
 * Both modules and their factories live in one function-local static, which every accessor goes
 * through. The factories must be installed before a module is asked for, or the accessors return
 * nullptr.
 */
#include "common/shell/txtexport.h"

#include "platform/db/datasetmodel.h"
#include "platform/rtl/hooks.h"

#include <QAbstractProxyModel>
#include <QTableView>

TBaasTxtExport::~TBaasTxtExport() = default;

namespace
{

struct Modules {
    std::function<std::unique_ptr<TBaasTxtExport>()> makeText;
    std::function<std::unique_ptr<TBaasTxtPrintExport>()> makePrint;
    std::unique_ptr<TBaasTxtExport> text;
    std::unique_ptr<TBaasTxtPrintExport> print;
};

Modules &modules()
{
    static Modules m;
    return m;
}

// Without them every window's export and print commands do nothing.
const rtl::THookList txtExportHooks(QStringLiteral("shell"),
    { { "TxtExport", [] { return bool(modules().makeText); } },
        { "TxtPrintExport", [] { return bool(modules().makePrint); } } });

} // namespace

TBaasTxtExport *TxtExportModule()
{
    Modules &m = modules();
    if (!m.text && m.makeText) m.text = m.makeText();
    return m.text.get();
}

TBaasTxtPrintExport *TxtPrintExportModule()
{
    Modules &m = modules();
    if (!m.print && m.makePrint) m.print = m.makePrint();
    return m.print.get();
}

void SetTxtExportFactories(std::function<std::unique_ptr<TBaasTxtExport>()> text,
    std::function<std::unique_ptr<TBaasTxtPrintExport>()> print)
{
    Modules &m = modules();
    // Destroys the modules made by the earlier factories, so pointers handed out before this call
    // are no longer valid.
    m.text.reset();
    m.print.reset();
    m.makeText = std::move(text);
    m.makePrint = std::move(print);
}

void ForgetTxtExportForm(QWidget *form)
{
    Modules &m = modules();
    // Looks at the stored module instead of calling TxtExportModule, which would create one just
    // to forget a window.
    if (m.text) m.text->ForgetForm(form);
    if (m.print) m.print->ForgetForm(form);
}

db::DataSet *DataSetOfGrid(QTableView *grid)
{
    if (!grid) return nullptr;
    QAbstractItemModel *model = grid->model();
    // Proxies may be stacked, so the loop unwraps until a model that is no proxy; a null model
    // ends it too.
    while (auto *proxy = qobject_cast<QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    auto *dsModel = qobject_cast<db::DataSetModel *>(model);
    return dsModel ? dsModel->dataSet() : nullptr;
}
