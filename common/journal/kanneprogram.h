#pragma once

// Which program runs the journal modules. Rastel and Norvic link the same
// journal libraries; Norvic's start tells them, before any module is made,
// that they serve the warehouse program, whose build of the modules posts
// documents into the warehouse subledger, reviews no entry in an entry
// window and asks before copying a missing code from the general database
// only some users. Rastel sets nothing and keeps the finance behaviour.

namespace kanne
{

enum class TProgramKind {
    Finance,
    Warehouse,
};

void SetProgramKind(TProgramKind kind);
TProgramKind ProgramKind();

inline bool WarehouseProgram()
{
    return ProgramKind() == TProgramKind::Warehouse;
}

} // namespace kanne
