/*
 * Builds the row of state texts and buttons for a document window and hands back its widgets; the
 * texts read their fields from the head data set, while the buttons get no action here, so the
 * caller connects them.
 */
#include "payroll/paycardwin/dokolek.h"

#include "common/shell/dbcontrols.h"
#include "common/shell/language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace paycardwin
{

TDokOlekuRida LooDokOlekuRida(QWidget *parent, QVBoxLayout *body, db::DataSet *head)
{
    TDokOlekuRida rida;
    auto *row = new QHBoxLayout;
    // A null label adds the text alone: the time of making stands right after the maker, under one
    // caption.
    const auto stamp = [&](const char *name, const char *label, const char *field) {
        if (label) row->addWidget(new QLabel(_(QString::fromUtf8(label)), parent));
        auto *text = new TDBText(parent);
        text->setObjectName(QLatin1String(name));
        text->setDataSource(head, QLatin1String(field));
        row->addWidget(text);
        return text;
    };
    rida.Seisund = stamp("DBText1", "Seisund:", "STATE");
    rida.Versioon = stamp("DBText2", "Versioon:", "VERSIOON");
    rida.Koostaja = stamp("DBText3", "Koostatud:", "MADE_BY");
    rida.Koostatud = stamp("DBText4", nullptr, "MADE");
    row->addStretch();
    rida.Ajalugu = new QPushButton(_("&Ajalugu"), parent);
    rida.Ajalugu->setObjectName(QStringLiteral("btAjalugu"));
    rida.Kinnita = new QPushButton(_("K&innita"), parent);
    rida.Kinnita->setObjectName(QStringLiteral("btKinnita"));
    row->addWidget(rida.Ajalugu);
    row->addWidget(rida.Kinnita);
    // The layout is made without a parent; body takes it over here, while the widgets already
    // belong to parent.
    body->addLayout(row);
    return rida;
}

} // namespace paycardwin
