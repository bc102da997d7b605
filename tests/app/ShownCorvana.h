#pragma once
// Corvana started on a copy of the development catalogue with its main window shown and exposed, as the
// window tests of this folder need it.
#include "app/Startup.h"
#include "app/fMain.h"
#include "support/TestSupport.h"
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

struct TShownCorvana {
    std::unique_ptr<TFixtureFolder> folder;
    std::unique_ptr<TCorvanaSession> session;
    TfrmMain* window = nullptr;

    // Call through ASSERT_NO_FATAL_FAILURE: a start without a main window fails the test.
    void Start()
    {
        folder = std::make_unique<TFixtureFolder>(DevelopmentCatalogueFolder());
        session = std::make_unique<TCorvanaSession>(StartCorvana(folder->Path()));
        ASSERT_TRUE(session->mainWindow);
        window = session->mainWindow.get();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // The window and its forms go before the catalogue copy.
    void Stop()
    {
        window = nullptr;
        session.reset();
        folder.reset();
    }
};
