// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "testplugins.h"

#include <basic_tools_shared/gui/guisvgiconloader.h>

#include <QtTest>

using namespace TestPlugins;

// A plug-in that loads but is no icon-engine plug-in stays loaded for good.
class TestSvgIconLoaderWrongRoot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wrongRootObjectStays();
};

void TestSvgIconLoaderWrongRoot::initTestCase()
{
    // Checked first because a missing plug-in would also lead to null icons, and the test would
    // then pass for the wrong reason.
    for (const QString& path : {notAnIconEngine(), recording()})
        QVERIFY2(absence(path).isEmpty(), qPrintable(absence(path)));
}

void TestSvgIconLoaderWrongRoot::wrongRootObjectStays()
{
    GUISvgIconLoader& loader = GUISvgIconLoader::getInstance();
    loader.loadSvgIconEnginePlugin(notAnIconEngine());
    QVERIFY(loader.iconFromString(redSquare()).isNull());

    loader.loadSvgIconEnginePlugin(recording());
    // recording() would give an icon if it were loaded first, so a null one shows that the earlier
    // plug-in still holds the place.
    QVERIFY(loader.iconFromString(redSquare()).isNull());
    QCOMPARE(recordingLog()->enginesCreated, 0);
}

// A program of its own, since the loader's choice lasts as long as the process.
QTEST_MAIN(TestSvgIconLoaderWrongRoot)
#include "tst_guisvgiconloader_wrongroot.moc"
