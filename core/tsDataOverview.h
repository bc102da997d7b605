#pragma once
// Tab "Input data used for calculations" of the core page: : core parameters and user cores.
#include "core/CoreTab.h"
#include <QString>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolBar;
class TCvnQuery;
class TUserCoreGrid;
class TUserCoreModel;

class TDataOverviewTab : public TCoreTab
{
    Q_OBJECT
public:
    TDataOverviewTab(TfrmCore& form, QWidget* page) : TCoreTab(form, page) {}
    void Build() override;
    int HelpTopic() const override { return 10; }
    void CoreHeadChanged() override { ShowCoreDefaultData(); }

    QLineEdit* dbedtCoreAe = nullptr;
    QLineEdit* dbedtCoreAn = nullptr;
    QLineEdit* dbedtCoreLe = nullptr;
    QLineEdit* dbedtCoreLn = nullptr;
    QLineEdit* dbedtCoreVe = nullptr;
    QLineEdit* dbedtCoreAmin = nullptr;
    QSpinBox* seCoreCnt = nullptr;
    QPlainTextEdit* mmoAssemblingNote = nullptr;
    QAction* acCopyCoreData = nullptr;
    QAction* acRefreshUserData = nullptr;
    QAction* acExportUserCoreData = nullptr;
    QAction* acImportMasCores = nullptr;
    TCvnQuery* fdqryUserData = nullptr;
    TUserCoreModel* FUserCoreModel = nullptr;
    TUserCoreGrid* grdUserData = nullptr;
    QToolBar* navUserData = nullptr;
    QAction* acNavFirst = nullptr;
    QAction* acNavLast = nullptr;
    QAction* acNavInsert = nullptr;
    QAction* acNavDelete = nullptr;
    QAction* acNavPost = nullptr;
    QAction* acNavCancel = nullptr;
    void ShowCoreDefaultData();
    void acCopyCoreDataExecute();
    void acRefreshUserDataExecute();
    // Reads the user-core grid again; with rereadCoreLists the core lists too (after a change of user cores;
    // at start-up the lists were just read).
    void ReadUserCores(bool rereadCoreLists);
    void acExportUserCoreDataExecute();
    // Asks for a MAS document (open-file seam) and adds each of its core shapes as a user core with its IEC 60205
    // effective parameters; one message says what was added and what could not be used. A refused document
    // (too large, too deep, no JSON object) changes nothing and gives the refusal.
    void acImportMasCoresExecute();
    bool CheckCoreCount();
    // Navigator of the user-core grid.
    void UserDataFirst();
    void UserDataLast();
    void UserDataInsert();
    void UserDataDelete();
    void UserDataPost();
    void UserDataCancel();
    void fdqryUserDataAfterPost();
    void fdqryUserDataAfterDelete();
    void UpdateUserDataNavigator();
};
