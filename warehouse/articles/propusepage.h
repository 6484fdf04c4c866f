#pragma once

#include <QStringList>
#include <QTabWidget>

namespace db
{
class Query;
}

namespace warehouse
{
class TDetailGrid;

// "Artiklite lisaomadused" of a group, a sub-group or a base article: the
// extra properties that apply there ("Omadused", with where an inherited
// one comes from) and the allowed values of the current one ("Omaduse
// väärtuste variandid"). A new property is chosen through the finder and
// kept only when one was chosen; every ellipsis column looks its field up.
class TPropUsePage : public QTabWidget
{
    Q_OBJECT
public:
    TPropUsePage(QWidget *parent, db::Query &uses, db::Query &values, const QString &name);

    TDetailGrid *UseGrid = nullptr;
    TDetailGrid *VarGrid = nullptr;

    // Opens both sets while the owner's row is there; the fields given stay
    // out of both grids.
    void OpenSets();
    void HideFields(const QStringList &fields) { m_hidden = fields; }

private:
    void hideColumns();
    db::Query &m_uses;
    db::Query &m_values;
    QStringList m_hidden;
};

} // namespace warehouse
