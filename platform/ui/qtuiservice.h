#pragma once

#include "platform/ui/uiservice.h"

#include <memory>

class QFileDialog;
class QInputDialog;
class QMessageBox;
class QWidget;

namespace ui
{

// The service of the running programs: Qt's own boxes and choosers, with
// Estonian button captions and Estonian texts of Qt's own (Qt's file chooser,
// not the desktop's), over the active window.
class QtUiService : public UiService
{
public:
    int messageBox(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    FileChoice chooseFile(const FileRequest &request) override;
    std::optional<QString> chooseFolder(const QString &caption, const QString &folder) override;
    int execModal(QDialog &dialog) override;
    void setOverrideCursor(Qt::CursorShape shape) override;
    void restoreOverrideCursor() override;
    bool openExternal(const QString &target) override;

    // The modal result of the button the user left the box with.
    static int boxResult(const QMessageBox &box);

protected:
    // The dialogs as they would be shown, built but not shown.
    virtual std::unique_ptr<QMessageBox> createMessageBox(
        const MessageRequest &request, QWidget *parent) const;
    virtual std::unique_ptr<QInputDialog> createInputDialog(
        const InputRequest &request, QWidget *parent) const;
    virtual std::unique_ptr<QFileDialog> createFileDialog(const FileRequest &request, QWidget *parent) const;
    virtual std::unique_ptr<QFileDialog> createFolderDialog(
        const QString &caption, const QString &folder, QWidget *parent) const;

    static QWidget *dialogParent();
};

} // namespace ui
