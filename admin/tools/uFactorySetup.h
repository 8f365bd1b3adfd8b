#pragma once
// 恢复出厂设置: the super user's one-click repair and reset tools.
#include <QtWidgets/QDialog>
#include <functional>

class QGroupBox;
class QPushButton;

class TfrmFactorySetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFactorySetup(QWidget* parent = nullptr);

    QPushButton *bbFactoryGrid, *bbFactoryPrint, *bbClearLog, *bbBasicClassCheck, *bbDeleteWareCheck, *bbDelOfflineData,
        *bbRetryMonthFinish, *bbUpLoadOSSPicture, *bbUpLoadOSSPictureNull;
    QGroupBox* gbPicture;

    void FactoryFile(QPushButton* button, const QString& fileName);
    void ClearLog();
    void BasicClassCheck();
    void DeleteWareCheck();
    void DelOfflineData();
    void RetryMonthFinish();
    // Tag 11: goods without a cloud address; 22: every goods with a picture.
    void UploadPictures(int tag);

private:
    void done(QPushButton* button);
};

// Drops the workstation's offline copy: 1 dropped, 0 none there, -1 it could not be dropped. The
// offline work installs it; without it there is never a copy.
using TOfflineCacheDrop = std::function<int()>;
void SetOfflineCacheDrop(TOfflineCacheDrop drop);
