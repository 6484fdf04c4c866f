/*
 * Declares the stock and cash editors as two concrete forms of the base description window. The
 * base drives them through the virtual methods: it asks for levels by position and for the header
 * and comment by reference, and lets each editor show, take and enable its own conditions. The
 * description behind these calls is private to the editor and is replaced as a whole on loading,
 * clearing or starting anew.
 */
#pragma once

#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/editors/larudescbaas.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;

// The editor of a designed stock report: levels over warehouse document
// rows, up to ten of them.
class TfmLaoAruKir : public TfmLaruDescBaas
{
    Q_OBJECT
public:
    explicit TfmLaoAruKir(QWidget *parent = nullptr);
    ~TfmLaoAruKir() override;

    AruGrupp *GetGroup(int position) override;
    int GroupCount() const override;
    void SaveToStream(QIODevice &stream) override;
    void LoadFromStream(QIODevice &stream) override;
    void NewDescription(int levels, int sums) override;
    void ClearDescription() override;
    // Tells the kinds of description apart: 2 here, 1 for cash. The base version throws, so each
    // editor must have its own.
    int GetAruTyyp() override { return 2; }

    // Adds a level named GRUPP and its position; refuses an eleventh.
    void btNewGruppClick();

    // The reference holds until the description is next loaded, cleared or made anew.
    LaoAruanne &Aruanne() { return *m_aruanne; }

    QCheckBox *cbMuudabLadu = nullptr, *bMuudabBronni = nullptr, *cbTahabTasumist = nullptr,
              *cbTahabLaekumist = nullptr;
    QGroupBox *rgArtiklid = nullptr;
    QButtonGroup *grArtiklid = nullptr;

protected:
    AruBaas &DescHeader() override { return *m_aruanne->Header; }
    QString &DescComment() override { return m_aruanne->Comment; }
    void SwapGroups(int a, int b) override;
    void ShowConditions(AruGrupp &group) override;
    void SaveConditions(AruGrupp &group) override;
    void EnableConditions(bool enabled) override;
    void CheckDescription() override;

private:
    // Set in the constructor and afterwards only exchanged for another description, so the
    // accessors use it without a null test.
    std::unique_ptr<LaoAruanne> m_aruanne;
};

// The editor of a designed cash report over cash documents. A cash
// description keeps the levels it was made with.
class TfmKassaAruKir : public TfmLaruDescBaas
{
    Q_OBJECT
public:
    explicit TfmKassaAruKir(QWidget *parent = nullptr);
    ~TfmKassaAruKir() override;

    AruGrupp *GetGroup(int position) override;
    int GroupCount() const override;
    void SaveToStream(QIODevice &stream) override;
    void LoadFromStream(QIODevice &stream) override;
    void NewDescription(int levels, int sums) override;
    void ClearDescription() override;
    int GetAruTyyp() override { return 1; }

    KassaAruanne &Aruanne() { return *m_aruanne; }

    QCheckBox *cbSularahaDok = nullptr, *cbYlekanderahaDok = nullptr;

protected:
    AruBaas &DescHeader() override { return *m_aruanne->Header; }
    QString &DescComment() override { return m_aruanne->Comment; }
    void SwapGroups(int a, int b) override;
    void ShowConditions(AruGrupp &group) override;
    void SaveConditions(AruGrupp &group) override;
    void EnableConditions(bool enabled) override;
    void CheckDescription() override;

private:
    std::unique_ptr<KassaAruanne> m_aruanne;
};
