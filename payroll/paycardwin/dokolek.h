#pragma once

// The state line above a payroll document's head: its state, version and
// maker, and the document's history and confirm buttons, the same on pay
// cards and pay orders.

class QPushButton;
class QVBoxLayout;
class QWidget;
class TDBText;

namespace db
{
class DataSet;
}

namespace paycardwin
{

struct TDokOlekuRida {
    TDBText *Seisund = nullptr;
    TDBText *Versioon = nullptr;
    TDBText *Koostaja = nullptr;
    TDBText *Koostatud = nullptr;
    QPushButton *Ajalugu = nullptr;
    QPushButton *Kinnita = nullptr;
};

// Adds the line to the body's layout, its texts bound to the head.
TDokOlekuRida LooDokOlekuRida(QWidget *parent, QVBoxLayout *body, db::DataSet *head);

} // namespace paycardwin
