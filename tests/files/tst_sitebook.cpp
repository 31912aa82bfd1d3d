// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/setform.h"
#include "core/teamshipping.h"
#include "desktop/controlevents.h"
#include "files/journalview.h"
#include "files/legacyimport.h"
#include "files/sitebook.h"
#include "files/sitebookdialog.h"
#include "files/siteeditor.h"
#include "files/sitemenu.h"
#include "files/teamdialog.h"
#include "form/statuspanels.h"
#include "form1rig.h"
#include "journalreader.h"
#include "link/connection.h"
#include "store/journalshipper.h"
#include "store/sqlitestore.h"
#include "teamserver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <thread>

#include <sys/stat.h>

Q_DECLARE_METATYPE(Site)

// The site book: its store, its rules, the recent sites, what using a site
// does to the main window, and what earlier versions' files bring in.
class TstSiteBook : public QObject {
    Q_OBJECT
private slots:
    void storageRoundTrip();
    void changesMadeMeanwhile_data();
    void changesMadeMeanwhile();
    void damageFoundAfterOpen_data();
    void damageFoundAfterOpen();
    void earlierFilesBroughtIn_data();
    void earlierFilesBroughtIn();
    void badEarlierBook();
    void twoCopiesBringInOnce();
    void rules_data();
    void rules();
    void recentNineNewestFirst();
    void useSetsPortPhoneAndSetup_data();
    void useSetsPortPhoneAndSetup();
    void useRefusedWhilePortOpen();
    void siteInUseDecidedAtConnect_data();
    void siteInUseDecidedAtConnect();
    void siteInUseFollowsRenameAndDelete();
    void dialogFromTheKeyboard();
    void teamUriRefused_data();
    void teamUriRefused();
    void teamLeftFromTheMenu();
    void teamBookSharedBetweenTwoHomes();
    void teamBookOfflineIsReadOnly();
    void teamTablesNotSetUpToldOnce();
    void teamJournalInTheWindow();
    void teamServerHungWindowResponsive();
};

namespace {

const QString kSettingTitle = QStringLiteral("Velno 6300 Managemant System");
const QString kMainTitle = QStringLiteral("Velno 6100 Management System");
const QString kProps = QStringLiteral("Properties");

Site site(const QString& name, int port = 1, const QString& phone = QString(),
          const QString& setup = QString())
{
    Site s;
    s.name = name;
    s.port = port;
    s.phone = phone;
    s.setup = setup;
    return s;
}

QDateTime at(int minute)
{
    return QDateTime(QDate(2024, 5, 1), QTime(8, minute, 0, 250));
}

void write(const QString& path, const QByteArray& content)
{
    QVERIFY(writeFile(path, content));
}

// Fills the store in the folder through a connection of its own, all in
// the database file itself, then writes over the pages of its tables (the
// header and schema kept), as a failing disk would.
void damageTables(const QString& folder)
{
    {
        SqliteStore store(folder);
        QVERIFY(store.open().outcome == SqliteStore::Opening::Outcome::Opened);
        QList<JournalRecord> many;
        for (int i = 0; i < 2000; ++i)
            many << JournalRecord::at(QDateTime::currentDateTime(), JournalRecord::Kind::Event,
                                      QStringLiteral("before %1").arg(i));
        QVERIFY(store.appendEntries(many));
        QVERIFY(store.run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    }
    QFile file(QDir(folder).filePath(SqliteStore::kFileName));
    QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(4096));
    QVERIFY(file.write(QByteArray(4096 * 40, '\xA5')) == 4096 * 40);
}

}   // namespace

int modeOf(const QString& path)
{
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Two stores on one database: what one writes, the other reads.
void TstSiteBook::storageRoundTrip()
{
    QTemporaryDir root;
    SqliteStore first(root.path());
    SqliteStore second(root.path());
    QVERIFY(first.open().outcome == SqliteStore::Opening::Outcome::Opened);
    QVERIFY(second.open().outcome == SqliteStore::Opening::Outcome::Opened);
    SiteBook book(first);
    Site tower = site(QStringLiteral("Tower & Annex, Block B"), 3, QStringLiteral("0,5551234"),
                      QStringLiteral("AT&F E0 \"x\""));
    tower.notes = QStringLiteral("@gate code 12\nsecond line; with = sign");
    QCOMPARE(book.add(tower), Store::Change::Done);
    QCOMPARE(book.add(site(QStringLiteral("alpha"), 4, QStringLiteral(" 555 "), QStringLiteral(" ATZ "))),
             Store::Change::Done);
    const QDateTime used = QDateTime(QDate(2024, 10, 27), QTime(2, 30), QTimeZone("Europe/Berlin"));
    QCOMPARE(book.markUsed(book.indexOf(tower.name), used), Store::Change::Done);

    SiteBook again(second);
    QVERIFY(again.reload());
    QCOMPARE(again.sites(), book.sites());
    QCOMPARE(again.sites().at(0).name, QStringLiteral("alpha"));   // name order, case aside
    QCOMPARE(again.sites().at(1).lastUsed.toMSecsSinceEpoch(), used.toMSecsSinceEpoch());
    QCOMPARE(again.sites().at(1).lastUsed.offsetFromUtc(), used.offsetFromUtc());
    QCOMPARE(again.sites().at(1).notes, tower.notes);
}

// A site another copy changed or deleted since this one read the book is
// not overwritten; the other sites are never touched.
void TstSiteBook::changesMadeMeanwhile_data()
{
    QTest::addColumn<bool>("otherDeletes");
    QTest::addColumn<bool>("thisDeletes");
    QTest::addColumn<int>("change");
    QTest::addRow("edited meanwhile, then edited") << false << false << int(Store::Change::Changed);
    QTest::addRow("edited meanwhile, then deleted") << false << true << int(Store::Change::Changed);
    QTest::addRow("deleted meanwhile, then edited") << true << false << int(Store::Change::Gone);
    QTest::addRow("deleted meanwhile, then deleted") << true << true << int(Store::Change::Gone);
}

void TstSiteBook::changesMadeMeanwhile()
{
    QFETCH(bool, otherDeletes);
    QFETCH(bool, thisDeletes);
    QFETCH(int, change);
    Form1Rig rig(RigOptions().hidden());
    SiteMenu& menu = rig.window->siteMenu();
    QCOMPARE(menu.book().add(site(QStringLiteral("Depot"), 1, QStringLiteral("5550001"))),
             Store::Change::Done);
    QCOMPARE(menu.book().add(site(QStringLiteral("Mill"), 2)), Store::Change::Done);

    SqliteStore otherStore(rig.fakes.dataDir.path());
    otherStore.open();
    SiteBook other(otherStore);
    QVERIFY(other.reload());
    const int depot = other.indexOf(QStringLiteral("Depot"));
    QCOMPARE(otherDeletes ? other.remove(depot)
                          : other.replace(depot, site(QStringLiteral("Depot"), 4, QStringLiteral("5550009"))),
             Store::Change::Done);
    QCOMPARE(other.add(site(QStringLiteral("Quay"))), Store::Change::Done);

    const int mine = menu.book().indexOf(QStringLiteral("Depot"));
    const Store::Change result =
        thisDeletes ? menu.book().remove(mine) : menu.book().replace(mine, site(QStringLiteral("Depot"), 3));
    QCOMPARE(int(result), change);
    QVERIFY(!menu.changed(result, QStringLiteral("Depot")));
    QCOMPARE(rig.fakes.prompter.boxes.size(), 1);
    QVERIFY(rig.fakes.prompter.prompts().first().contains(QStringLiteral("another copy of the program")));

    QVERIFY(other.reload());
    QCOMPARE(other.sites(), menu.book().sites());   // the book shows the other copy's sites
    QCOMPARE(other.sites().size(), otherDeletes ? 2 : 3);
    if (!otherDeletes)
        QCOMPARE(other.sites().at(other.indexOf(QStringLiteral("Depot"))).port, 4);
}

// Damage that a statement of the window's own connection finds, after the
// store was opened: the database is kept aside, told in one box, and the
// window and the journal's writer go on with a new one.
void TstSiteBook::damageFoundAfterOpen_data()
{
    QTest::addColumn<QString>("foundBy");
    QTest::addColumn<QStringList>("sitesAfter");
    QTest::addColumn<int>("otherBoxes");
    QTest::addRow("a new site") << QStringLiteral("add") << QStringList{QStringLiteral("Quay")} << 0;
    // The site is not in the new book: the change is told as not saved.
    QTest::addRow("a site edited") << QStringLiteral("edit") << QStringList() << 1;
    QTest::addRow("the journal viewer") << QStringLiteral("view") << QStringList() << 0;
    // On the viewer's counting thread, through a connection of its own.
    QTest::addRow("a search in the journal viewer") << QStringLiteral("search") << QStringList() << 0;
}

void TstSiteBook::damageFoundAfterOpen()
{
    QFETCH(QString, foundBy);
    QFETCH(QStringList, sitesAfter);
    QFETCH(int, otherBoxes);
    Form1Rig rig(RigOptions().hidden());
    const QString folder = rig.fakes.dataDir.path();
    const QString path = QDir(folder).filePath(SqliteStore::kFileName);
    SiteMenu& menu = rig.window->siteMenu();
    QCOMPARE(menu.book().add(site(QStringLiteral("Depot"))), Store::Change::Done);
    rig.window->journal().recordEvent(QStringLiteral("before"));   // the writer's connection open too
    QVERIFY(rig.window->journalWriter().waitUntilWritten(10000));
    if (foundBy == QStringLiteral("search"))
        rig.window->journal_Click();
    damageTables(folder);

    if (foundBy == QStringLiteral("add")) {
        QCOMPARE(menu.book().add(site(QStringLiteral("Quay"))), Store::Change::Done);
    } else if (foundBy == QStringLiteral("edit")) {
        const Store::Change change = menu.book().replace(0, site(QStringLiteral("Depot"), 3));
        QVERIFY(!menu.changed(change, QStringLiteral("Depot")));
    } else if (foundBy == QStringLiteral("view")) {
        rig.window->journal_Click();
        QVERIFY(rig.window->journalView());
    } else {
        rig.window->journalView()->searchField()->setText(QStringLiteral("before 1"));
        rig.window->journalView()->searchNow();
    }
    const auto damageBoxes = [&] {
        return rig.fakes.prompter.prompts().filter(QStringLiteral("was damaged")).size();
    };
    QTRY_COMPARE(damageBoxes(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(damageBoxes(), 1);
    QCOMPARE(rig.fakes.prompter.boxes.size(), 1 + otherBoxes);
    const QString told = rig.fakes.prompter.prompts().filter(QStringLiteral("was damaged")).first();
    QVERIFY2(told.contains(QStringLiteral("kept as ") + path + QStringLiteral(".damaged")), qPrintable(told));
    QVERIFY(QFile::exists(path + QStringLiteral(".damaged")));

    QStringList names;
    for (const Site& s : menu.book().sites())
        names << s.name;
    QCOMPARE(names, sitesAfter);
    if (JournalView* view = rig.window->journalView())
        QCOMPARE(view->model().rowCount(), 0);
    // Both the writer's connection and the window's are on the new database,
    // and what either wrote there is kept.
    rig.window->journal().recordEvent(QStringLiteral("after"));
    QVERIFY(rig.window->journalWriter().waitUntilWritten(10000));
    QCOMPARE(menu.book().add(site(QStringLiteral("Mill"))), Store::Change::Done);
    QCOMPARE(storedLines(folder), QStringList{QStringLiteral("- * after")});
    SqliteStore again(folder);
    QCOMPARE(again.open().outcome, SqliteStore::Opening::Outcome::Opened);
    QList<Site> stored;
    QVERIFY(again.readSites(&stored));
    QCOMPARE(stored.size(), sitesAfter.size() + 1);
    QCoreApplication::processEvents();
    QCOMPARE(rig.fakes.prompter.boxes.size(), 1 + otherBoxes);
    QVERIFY(!QFile::exists(path + QStringLiteral(".damaged.2")));
}

// An earlier version's sites.ini and month files come into the store once,
// masked; the files stay, masked, 0600, under a new name, never over one
// that is there: also when the program stopped after bringing them in but
// before keeping them.
void TstSiteBook::earlierFilesBroughtIn_data()
{
    QTest::addColumn<bool>("stoppedBeforeKeeping");
    QTest::addColumn<QString>("keptAs");
    QTest::addRow("first start") << false << QStringLiteral(".imported");
    QTest::addRow("stopped before keeping") << true << QStringLiteral(".imported");
    QTest::addRow("stopped, the name taken") << true << QStringLiteral(".imported.2");
}

void TstSiteBook::earlierFilesBroughtIn()
{
    QFETCH(bool, stoppedBeforeKeeping);
    QFETCH(QString, keptAs);
    QTemporaryDir config;
    QTemporaryDir data;
    const QString ini = config.filePath(QStringLiteral("Velno/sites.ini"));
    const QString log = data.filePath(QStringLiteral("journal/2026-10.log"));
    QVERIFY(QDir().mkpath(QFileInfo(ini).path()) && QDir().mkpath(QFileInfo(log).path()));
    const QByteArray iniContent("[site1]\nname=Elm House\nport=2\nphone=5550301\nsetup=ATZ\n"
                                "notes=key safe 4711\nlastused=2026-10-25T02:30:00.000\n; a comment\n"
                                "[site2]\nname=-\nport=1\n");
    const QByteArray logContent("2026-10-25T02:30:00 Elm House * connected to port 2 (/dev/ttyS1)\n"
                                "2026-10-25T02:30:01 Elm House > TNTDIR:31TEL:5550301 CODE:3131 DOOR:1\n"
                                "2026-10-25T02:30:02 - > PGM****\n");
    const auto putOriginals = [&] {
        write(ini, iniContent);
        write(log, logContent);
        QVERIFY(QFile::setPermissions(log, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    };
    putOriginals();
    if (stoppedBeforeKeeping) {   // brought in, then the originals as they were before keeping
        SqliteStore store(data.path());
        store.open();
        LegacyImport(store, QFileInfo(log).path(), ini).run();
        for (const QString& original : {ini, log})
            QVERIFY(QFile::remove(original + QStringLiteral(".imported")));
        putOriginals();
    }
    const QString taken = keptAs == QStringLiteral(".imported") ? QString() : QStringLiteral(".imported");
    if (!taken.isEmpty()) {
        write(ini + taken, "earlier");
        write(log + taken, "earlier");
    }

    for (int run = 0; run < 2; ++run) {   // the second run brings in nothing again
        Form1Rig rig(RigOptions().settingsIn(config.path()).dataIn(data.path()).hidden());
        QCOMPARE(rig.window->siteMenu().book().sites().size(), 1);
        // The site named "-", told by the start that brought the book in.
        QCOMPARE(rig.fakes.prompter.boxes.size(), run == 0 && !stoppedBeforeKeeping ? 1 : 0);
        if (rig.fakes.prompter.boxes.size() == 1)
            QVERIFY(rig.fakes.prompter.boxes.at(0).detail.contains(QStringLiteral("Site [site2]")));
    }
    const Site elm = [&] {
        SqliteStore store(data.path());
        store.open();
        SiteBook book(store);
        book.reload();
        return book.sites().value(0);
    }();
    QCOMPARE(elm.name, QStringLiteral("Elm House"));
    QCOMPARE(elm.notes, QStringLiteral("key safe 4711"));
    QCOMPARE(storedLines(data.path()),
             (QStringList{QStringLiteral("Elm House * connected to port 2 (/dev/ttyS1)"),
                          QStringLiteral("Elm House > TNTDIR:31TEL:5550301 CODE:**** DOOR:1"),
                          QStringLiteral("- > PGM****")}));
    const QList<JournalRecord> entries = storedEntries(data.path());
    QVERIFY(entries.at(0).operatorName.isEmpty() && entries.at(0).host.isEmpty()
            && !entries.at(0).offsetSeconds);
    QCOMPARE(entries.at(1).timeText(), QStringLiteral("2026-10-25T02:30:01"));

    QVERIFY(!QFile::exists(ini) && !QFile::exists(log));
    QVERIFY(contentOf(ini + keptAs).contains("; a comment"));
    QVERIFY(contentOf(log + keptAs).contains("CODE:**** DOOR:1"));
    QVERIFY(!contentOf(log + keptAs).contains("3131"));
    QCOMPARE(modeOf(ini + keptAs), 0600);
    QCOMPARE(modeOf(log + keptAs), 0600);
    if (!taken.isEmpty())
        QCOMPARE(contentOf(log + taken), QByteArray("earlier"));
    QCOMPARE(QDir(QFileInfo(log).path()).entryList(QDir::Files).size(), taken.isEmpty() ? 1 : 2);
}

// A book that is not INI text brings nothing in, is told, and is left as it is.
void TstSiteBook::badEarlierBook()
{
    QTemporaryDir config;
    const QString ini = config.filePath(QStringLiteral("Velno/sites.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(ini).path()));
    const QByteArray bad("[site1]\nname=A\\\nport=\"1\n\xff\xfe[");
    write(ini, bad);
    Form1Rig rig(RigOptions().settingsIn(config.path()).hidden());
    QVERIFY(rig.window->siteMenu().book().sites().isEmpty());
    QCOMPARE(rig.fakes.prompter.boxes.size(), 1);
    QCOMPARE(contentOf(ini), bad);
}

// Two copies starting at once, each on its own connection: the files come in once.
void TstSiteBook::twoCopiesBringInOnce()
{
    QTemporaryDir config;
    QTemporaryDir data;
    const QString ini = config.filePath(QStringLiteral("Velno/sites.ini"));
    const QString journal = data.filePath(QStringLiteral("journal"));
    QVERIFY(QDir().mkpath(QFileInfo(ini).path()) && QDir().mkpath(journal));
    write(ini, "[site1]\nname=Elm House\nport=2\n");
    QByteArray lines;
    for (int i = 0; i < 500; ++i)
        lines += "2026-11-0" + QByteArray::number(1 + i % 9) + "T10:00:00 - > PARDOT1 "
            + QByteArray::number(i) + "\n";
    for (const char* month : {"2026-10.log", "2026-11.log"})
        write(QDir(journal).filePath(QLatin1String(month)), lines);

    const auto copy = [&] {
        SqliteStore store(data.path());
        store.open();
        LegacyImport(store, journal, ini).run();
    };
    std::thread first(copy);
    std::thread second(copy);
    first.join();
    second.join();

    QCOMPARE(storedEntries(data.path()).size(), 1000);
    SqliteStore store(data.path());
    store.open();
    SiteBook book(store);
    QVERIFY(book.reload());
    QCOMPARE(book.sites().size(), 1);
    QCOMPARE(QDir(journal).entryList(QDir::Files),
             (QStringList{QStringLiteral("2026-10.log.imported"), QStringLiteral("2026-11.log.imported")}));
}

void TstSiteBook::rules_data()
{
    QTest::addColumn<Site>("candidate");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("allowed");
    QTest::addRow("plain") << site(QStringLiteral("Mill Road 4"), 2, QStringLiteral("5551234")) << -1 << true;
    QTest::addRow("no name") << site(QString()) << -1 << false;
    QTest::addRow("blank name") << site(QStringLiteral("  ")) << -1 << false;
    QTest::addRow("taken, other case") << site(QStringLiteral("DEPOT")) << -1 << false;
    QTest::addRow("its own name, edited") << site(QStringLiteral("depot"), 3) << 0 << true;
    QTest::addRow("port 0") << site(QStringLiteral("X"), 0) << -1 << false;
    QTest::addRow("line break in phone")
        << site(QStringLiteral("X"), 1, QStringLiteral("55\r\n5")) << -1 << false;
    QTest::addRow("no byte for setup")
        << site(QStringLiteral("X"), 1, {}, QStringLiteral("AT€")) << -1 << false;
    QTest::addRow("Latin-1 setup") << site(QStringLiteral("X"), 1, {}, QStringLiteral("ATé")) << -1 << true;
    QTest::addRow("the journal's no site") << site(QStringLiteral("-")) << -1 << false;
    QTest::addRow("a dash in a name") << site(QStringLiteral("Block-B")) << -1 << true;
    QTest::addRow("leading blank") << site(QStringLiteral(" Mill")) << -1 << false;
    QTest::addRow("trailing blank") << site(QStringLiteral("Mill ")) << -1 << false;
    QTest::addRow("sent mark") << site(QStringLiteral("Block B > C")) << -1 << false;
    QTest::addRow("event mark") << site(QStringLiteral("Block B *")) << -1 << true;
    QTest::addRow("event mark inside") << site(QStringLiteral("Block * B")) << -1 << false;
}

void TstSiteBook::rules()
{
    QFETCH(Site, candidate);
    QFETCH(int, index);
    QFETCH(bool, allowed);
    QTemporaryDir root;
    SqliteStore store(root.path());
    store.open();
    SiteBook book(store);
    book.add(site(QStringLiteral("Depot")));
    QCOMPARE(book.problemWith(candidate, index).isEmpty(), allowed);
}

void TstSiteBook::recentNineNewestFirst()
{
    Form1Rig rig;
    SiteMenu& menu = rig.window->siteMenu();
    const QList<int> minutes = {5, 1, 9, 3, 11, 7, 2, 10, 4, 8, 6};
    for (int i = 0; i < minutes.size(); ++i)
        menu.book().add(site(QStringLiteral("S%1").arg(minutes.at(i), 2, 10, QLatin1Char('0'))));
    menu.book().add(site(QStringLiteral("never used")));
    for (int minute : minutes) {
        rig.fakes.clock.time = at(minute);
        QVERIFY(menu.use(menu.book().indexOf(QStringLiteral("S%1").arg(minute, 2, 10, QLatin1Char('0')))));
    }
    QStringList shown;
    for (QAction* item : rig.ui().recentSites) {
        if (item->isVisible())
            shown << item->text();
    }
    QCOMPARE(shown, (QStringList{"S11", "S10", "S09", "S08", "S07", "S06", "S05", "S04", "S03"}));
    rig.ui().recentSites.at(2)->trigger();
    QCOMPARE(rig.ctx().siteInUse, QStringLiteral("S09"));
}

void TstSiteBook::useSetsPortPhoneAndSetup_data()
{
    QTest::addColumn<bool>("settingLoaded");
    QTest::addRow("Setting dialog not loaded") << false;
    QTest::addRow("Setting dialog loaded, hidden") << true;
}

// The store too: another copy's book has the time of use.
void TstSiteBook::useSetsPortPhoneAndSetup()
{
    QFETCH(bool, settingLoaded);
    QTemporaryDir root;
    QTemporaryDir data;
    {
        Form1Rig run(RigOptions().settingsIn(root.path()).dataIn(data.path()).hidden());
        if (settingLoaded)
            run.window->setform().ensureLoaded();
        SiteMenu& menu = run.window->siteMenu();
        menu.book().add(site(QStringLiteral("Harbour"), 3, QStringLiteral("5551234"), QStringLiteral("ATZ")));
        QVERIFY(menu.use(0));
        Form1Ui& ui = run.window->ui();
        QVERIFY(ui.Option3->isChecked());
        QCOMPARE(ui.bar->panel(2), QStringLiteral("Comm Number:  3"));
        QCOMPARE(ui.Text2->text(), QStringLiteral("5551234"));
        QCOMPARE(run.fakes.platform.store.read(kMainTitle, kProps, QStringLiteral("ph"), {}),
                 QStringLiteral("5551234"));
        QCOMPARE(run.fakes.platform.store.read(kSettingTitle, kProps, QStringLiteral("sett"), {}),
                 QStringLiteral("ATZ"));
        QCOMPARE(run.window->setform().setupString(), QStringLiteral("ATZ"));
        QCOMPARE(run.window->context().siteInUse, QStringLiteral("Harbour"));
        QCOMPARE(ui.bar->toolTip(), QStringLiteral("Site in use: Harbour"));
        QCOMPARE(run.window->accessibleDescription().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Site in use: Harbour"));
        QCOMPARE(run.fakes.port.written(), QByteArray());
        QVERIFY(run.fakes.prompter.boxes.isEmpty());
    }
    SqliteStore store(data.path());
    store.open();
    SiteBook next(store);
    next.reload();
    QCOMPARE(next.recent().value(0).lastUsed, FixedClock().time);
}

void TstSiteBook::useRefusedWhilePortOpen()
{
    Form1Rig rig;
    rig.connectDirect();
    const QString phoneBefore = rig.ui().Text2->text();
    SiteMenu& menu = rig.window->siteMenu();
    menu.book().add(site(QStringLiteral("Harbour"), 3, QStringLiteral("5551234"), QStringLiteral("ATZ")));
    QVERIFY(!menu.use(0));
    QCOMPARE(rig.fakes.prompter.boxes.size(), 1);
    QVERIFY(!rig.ui().Option3->isChecked());
    QCOMPARE(rig.ui().Text2->text(), phoneBefore);
    QVERIFY(!rig.fakes.store.contains(kSettingTitle, kProps, QStringLiteral("sett")));
    QVERIFY(rig.ctx().siteInUse.isEmpty());
    QVERIFY(menu.book().recent().isEmpty());
}

// The site chosen stays in use at Connect only while the port, the phone
// number and the modem setting are the site's; editing on the way does not count.
void TstSiteBook::siteInUseDecidedAtConnect_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("kept");
    QTest::addRow("as the site set it") << 3 << QString() << QStringLiteral("ATZ") << true;
    QTest::addRow("phone emptied by Backspace, typed again")
        << 3 << QStringLiteral("5551234") << QStringLiteral("ATZ") << true;
    QTest::addRow("other port") << 2 << QString() << QStringLiteral("ATZ") << false;
    QTest::addRow("other phone") << 3 << QStringLiteral("5559999") << QStringLiteral("ATZ") << false;
    QTest::addRow("other modem setting") << 3 << QString() << QStringLiteral("AT&F") << false;
}

void TstSiteBook::siteInUseDecidedAtConnect()
{
    QFETCH(int, port);
    QFETCH(QString, typed);
    QFETCH(QString, setup);
    QFETCH(bool, kept);
    Form1Rig rig;
    SiteMenu& menu = rig.window->siteMenu();
    menu.book().add(site(QStringLiteral("Harbour"), 3, QStringLiteral("5551234"), QStringLiteral("ATZ")));
    QVERIFY(menu.use(0));
    rig.window->connection().Option_Click(port);
    if (!typed.isEmpty()) {
        rig.window->connection().Text2_KeyDown(ControlEvents::kBackspace);
        rig.ui().Text2->setText(typed);
    }
    rig.window->setform().storeSetupString(setup);
    rig.window->connection().connect_Click();

    QCOMPARE(rig.ctx().siteInUse, kept ? QStringLiteral("Harbour") : QString());
    QCOMPARE(rig.ui().bar->toolTip(), kept ? QStringLiteral("Site in use: Harbour") : QString());
    QVERIFY(rig.window->journalWriter().waitUntilWritten(5000));
    const QStringList journal = storedLines(rig.fakes.dataDir.path());
    QVERIFY(!journal.isEmpty());
    QVERIFY2(journal.first().startsWith(kept ? QStringLiteral("Harbour * connected to port ")
                                             : QStringLiteral("- * connected to port ")),
             qPrintable(journal.first()));
}

void TstSiteBook::siteInUseFollowsRenameAndDelete()
{
    Form1Rig rig;
    SiteMenu& menu = rig.window->siteMenu();
    menu.book().add(site(QStringLiteral("Harbour"), 3, QStringLiteral("5551234")));
    QVERIFY(menu.use(0));
    QVERIFY(menu.changed(
        menu.book().replace(0, site(QStringLiteral("Harbour West"), 3, QStringLiteral("5551234"))),
        QStringLiteral("Harbour"), QStringLiteral("Harbour West")));
    QCOMPARE(rig.ctx().siteInUse, QStringLiteral("Harbour West"));
    QCOMPARE(rig.ui().bar->toolTip(), QStringLiteral("Site in use: Harbour West"));
    QVERIFY(menu.changed(menu.book().remove(0), QStringLiteral("Harbour West")));
    QCOMPARE(rig.ctx().siteInUse, QString());
    QCOMPARE(rig.ui().bar->toolTip(), QString());
}

// Enter on Delete asks first (No is the default); Enter in the table uses the site.
void TstSiteBook::dialogFromTheKeyboard()
{
    Form1Rig rig;
    SiteMenu& menu = rig.window->siteMenu();
    menu.book().add(site(QStringLiteral("Harbour"), 2, QStringLiteral("555")));
    menu.book().add(site(QStringLiteral("Dock")));
    SiteBookDialog dialog(rig.ctx(), menu, rig.window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.table->rowCount(), 2);
    dialog.deleteButton->setFocus();
    QTest::keyClick(dialog.deleteButton, Qt::Key_Return);
    QCOMPARE(rig.fakes.prompter.boxes.value(0).defaultButton, MessageBox::Answer::No);
    QCOMPARE(menu.book().sites().size(), 2);
    rig.fakes.prompter.answer(MessageBox::Answer::Yes);
    dialog.deleteSite();
    QCOMPARE(dialog.table->rowCount(), 1);
    dialog.table->setFocus();
    QTest::keyClick(dialog.table, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(rig.ctx().siteInUse, QStringLiteral("Harbour"));
    QCOMPARE(rig.ui().Text2->text(), QStringLiteral("555"));
}

void TstSiteBook::teamUriRefused_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("box");   // a part of the box's prompt
    QTest::addColumn<bool>("question");   // a Yes/No box, left at its default

    QTest::addRow("password in the user part") << "postgresql://anna:secret@db.example.org/velno"
                                               << "~/.pgpass" << false;
    QTest::addRow("password as a parameter") << "postgresql://anna@db.example.org/velno?password=secret"
                                             << "~/.pgpass" << false;
    QTest::addRow("not a URI") << "db.example.org/velno"
                               << "postgresql://" << false;
    QTest::addRow("a colon without a port") << "postgresql://anna@db.example.org:/velno"
                                            << "no port" << false;
    QTest::addRow("weak TLS not accepted") << "postgresql://anna@db.example.org/velno?sslmode=require"
                                           << "certificate is not checked" << true;
}

// Test and Join read the URI first: a fault in it, or TLS that does not
// check the server, is told in a box before anything connects, and nothing
// is stored.
void TstSiteBook::teamUriRefused()
{
    QFETCH(QString, uri);
    QFETCH(QString, box);
    QFETCH(bool, question);
    Form1Rig rig;
    QCOMPARE(rig.ui().siteTeam->text(), QStringLiteral("&Team..."));
    QVERIFY(rig.ui().sites->actions().contains(rig.ui().siteTeam));
    TeamDialog dialog(rig.ctx(), rig.window->store(), rig.window.get());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Team"));
    QVERIFY(dialog.note->text().contains(QStringLiteral("~/.pgpass (or PGPASSWORD, PGSERVICE)")));
    QVERIFY(!dialog.leaveButton->isEnabled());
    dialog.uri->setText(uri);
    const QString status = dialog.status->text();
    for (QPushButton* button : {dialog.testButton, dialog.joinButton}) {
        const qsizetype shown = rig.fakes.prompter.boxes.size();
        button->click();
        QCOMPARE(rig.fakes.prompter.boxes.size(), shown + 1);
        const MessageBox& asked = rig.fakes.prompter.boxes.last();
        QVERIFY2(asked.prompt.contains(box), qPrintable(asked.prompt));
        QCOMPARE(asked.title, QStringLiteral("Team"));
        QCOMPARE(asked.buttons, question ? MessageBox::Buttons::YesNo : MessageBox::Buttons::Ok);
        QVERIFY(!dialog.teamJoin().busy());
        QCOMPARE(dialog.status->text(), status);
        QVERIFY(dialog.testButton->isEnabled());
    }
    QVERIFY(rig.ctx().settings.teamDatabase().isEmpty());
}

// A team joined in an earlier run is shipped to from the start; Sites >
// Team... shows its URI, and Leave team empties the key and stops shipping.
void TstSiteBook::teamLeftFromTheMenu()
{
    const QString uri = QStringLiteral("postgresql://anna@/velno?host=/nonexistent/socket");
    QTemporaryDir config;
    IniSettingsStore(config.path())
        .store(kMainTitle, QStringLiteral("Team"), QStringLiteral("database"), uri);
    Form1Rig rig(RigOptions().settingsIn(config.path()));
    QCOMPARE(rig.window->teamShipping().team(), uri);
    QString shownUri;
    bool leaveEnabled = false;
    QTimer::singleShot(0, rig.window.get(), [&] {
        auto* dialog = qobject_cast<TeamDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shownUri = dialog->uri->text();
        leaveEnabled = dialog->leaveButton->isEnabled();
        dialog->leaveButton->click();
        leaveEnabled = leaveEnabled && !dialog->leaveButton->isEnabled();
        dialog->closeButton->click();
    });
    rig.ui().siteTeam->trigger();
    QCOMPARE(shownUri, uri);
    QVERIFY(leaveEnabled);
    QVERIFY(IniSettingsStore(config.path())
                .read(kMainTitle, QStringLiteral("Team"), QStringLiteral("database"), QStringLiteral("?"))
                .isEmpty());
    QVERIFY(rig.window->teamShipping().team().isEmpty());
}

namespace {

// The menu's book read from the team's server.
bool readFromTeam(SiteMenu& menu)
{
    QSignalSpy read(&menu, &SiteMenu::bookChanged);
    menu.readTeam();
    return read.wait(20000);
}

}   // namespace

// Two computers of a team, each its own window and local store: what one
// adds through the dialog the other reads; both edit one site, and the
// second save is refused with both versions shown, the edit kept in the
// editor to be saved again over the site as it is now.
void TstSiteBook::teamBookSharedBetweenTwoHomes()
{
    REQUIRE_TEAM(server, scratch);
    const QString uri = server->tlsUri(scratch.technician, scratch.database);
    Form1Rig anna(RigOptions().hidden());
    Form1Rig ben(RigOptions().hidden());
    SiteMenu& annas = anna.window->siteMenu();
    SiteMenu& bens = ben.window->siteMenu();
    QCOMPARE(annas.book().add(site(QStringLiteral("Local only"))), Store::Change::Done);
    anna.ctx().settings.storeTeamDatabase(uri);
    ben.ctx().settings.storeTeamDatabase(uri);
    QVERIFY(readFromTeam(annas));
    QVERIFY(annas.book().sites().isEmpty());   // the team's book, not the local one

    SiteBookDialog annaDialog(anna.ctx(), annas, anna.window.get());
    QVERIFY(annaDialog.newButton->isEnabled());
    QVERIFY(annaDialog.teamState->isHidden());
    QTimer::singleShot(0, &annaDialog, [&] {
        SiteEditor* editor = annaDialog.findChild<SiteEditor*>();
        editor->name->setText(QStringLiteral("Elm House"));
        editor->port->setCurrentIndex(1);
        editor->phone->setText(QStringLiteral("5550100"));
        editor->accept();
    });
    annaDialog.newSite();   // returns when the server has it
    QCOMPARE(anna.fakes.prompter.boxes.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(annaDialog.table->rowCount(), 1, 20000);

    QVERIFY(readFromTeam(bens));
    QCOMPARE(bens.book().sites().size(), 1);
    QCOMPARE(bens.book().sites().first(), site(QStringLiteral("Elm House"), 2, QStringLiteral("5550100")));

    // Both open the site; anna saves first.
    SiteEditor annaEditor(anna.ctx(), annas.book(), 0);
    annas.saveThroughTeam(annaEditor);
    SiteEditor benEditor(ben.ctx(), bens.book(), 0);
    bens.saveThroughTeam(benEditor);
    annaEditor.setup->setText(QStringLiteral("ATZ"));
    annaEditor.accept();
    QTRY_COMPARE_WITH_TIMEOUT(annaEditor.result(), int(QDialog::Accepted), 20000);

    benEditor.phone->setText(QStringLiteral("5550199"));
    benEditor.accept();
    QTRY_COMPARE_WITH_TIMEOUT(ben.fakes.prompter.boxes.size(), 1, 20000);
    const QString told = ben.fakes.prompter.prompts().first();
    QVERIFY2(told.contains(QStringLiteral("changed in the team's site book meanwhile")), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Phone Number: yours \"5550199\", now \"5550100\"")),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Modem Setting: yours \"\", now \"ATZ\"")), qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("Port:")), qPrintable(told));   // only the fields that differ
    QCOMPARE(benEditor.result(), int(QDialog::Rejected));   // still open
    QCOMPARE(benEditor.phone->text(), QStringLiteral("5550199"));   // the edit kept
    QVERIFY(benEditor.okButton->isEnabled());

    // Saved again: over the site as it is now.
    benEditor.accept();
    QTRY_COMPARE_WITH_TIMEOUT(benEditor.result(), int(QDialog::Accepted), 20000);
    QCOMPARE(ben.fakes.prompter.boxes.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(bens.book().sites().value(0).phone, QStringLiteral("5550199"), 20000);
    QVERIFY(readFromTeam(annas));
    QCOMPARE(annas.book().sites().first().phone, QStringLiteral("5550199"));
    QCOMPARE(annas.book().sites().first().version, 3);
}

// The server stopped: the dialog shows the local copy, says "offline: read
// only" and offers Use and Close only; a save is refused, the edit kept;
// using a site from the copy works as usual. With the server back, the
// dialog goes online again by itself.
void TstSiteBook::teamBookOfflineIsReadOnly()
{
    REQUIRE_OWN_TEAM(own, scratch, uri);
    Form1Rig rig(RigOptions().hidden());
    SiteMenu& menu = rig.window->siteMenu();
    rig.ctx().settings.storeTeamDatabase(uri);
    QVERIFY(readFromTeam(menu));
    bool added = false;
    menu.sendToTeam(TeamSiteLink::Kind::Add, site(QStringLiteral("Quay"), 3, QStringLiteral("5550303")),
                    [&](const TeamSites::Answer& answer) { added = answer.change == Store::Change::Done; });
    QTRY_VERIFY_WITH_TIMEOUT(added && menu.book().sites().size() == 1, 20000);

    QVERIFY(own.act(QStringLiteral("halt")));
    SiteBookDialog dialog(rig.ctx(), menu, rig.window.get());
    QSignalSpy state(&menu, &SiteMenu::teamStateChanged);
    menu.readTeam();
    QVERIFY(state.wait(20000));
    QCOMPARE(dialog.table->rowCount(), 1);   // the copy
    QCOMPARE(dialog.teamState->text(), QStringLiteral("offline: read only"));
    QVERIFY(!dialog.teamState->isHidden());
    QCOMPARE(dialog.accessibleDescription(), QStringLiteral("offline: read only"));
    QVERIFY(!dialog.newButton->isEnabled());
    QVERIFY(!dialog.editButton->isEnabled());
    QVERIFY(!dialog.deleteButton->isEnabled());
    QVERIFY(dialog.useButton->isEnabled());

    SiteEditor editor(rig.ctx(), menu.book(), 0);
    menu.saveThroughTeam(editor);
    editor.phone->setText(QStringLiteral("5550304"));
    editor.accept();
    QTRY_COMPARE_WITH_TIMEOUT(rig.fakes.prompter.boxes.size(), 1, 20000);
    QVERIFY2(rig.fakes.prompter.prompts().first().contains(QStringLiteral("could not be written")),
             qPrintable(rig.fakes.prompter.prompts().first()));
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QCOMPARE(editor.phone->text(), QStringLiteral("5550304"));
    QCOMPARE(menu.book().sites().first().phone, QStringLiteral("5550303"));

    dialog.useSite();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(rig.ctx().siteInUse, QStringLiteral("Quay"));
    QCOMPARE(rig.ui().Text2->text(), QStringLiteral("5550303"));
    QCOMPARE(menu.book().recent().value(0).name, QStringLiteral("Quay"));   // the use kept in the copy

    QVERIFY(own.act(QStringLiteral("resume")));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.newButton->isEnabled(), 4 * SiteBookDialog::kOfflineRetryMs);
    QVERIFY(dialog.teamState->isHidden());
    QCOMPARE(dialog.accessibleDescription(), QString());
}

// A team database whose owner has not made the tables: a box titled
// "Team" says so, naming --team-setup, once however often the journal's
// entries are tried again; they wait, counted, and nothing is lost.
void TstSiteBook::teamTablesNotSetUpToldOnce()
{
    REQUIRE_SERVER(server);
    REQUIRE_SCRATCH(scratch, server);
    Form1Rig rig(RigOptions().hidden());
    rig.ctx().settings.storeTeamDatabase(server->tlsUri(scratch.technician, scratch.database));
    emit rig.window->siteMenu().teamChanged();   // as joining does
    auto told = [&] {
        return rig.fakes.prompter.prompts().filter(QStringLiteral("velno --team-setup")).size();
    };
    QTRY_COMPARE_WITH_TIMEOUT(told(), 1, 20000);
    QCOMPARE(rig.fakes.prompter.boxes.last().title, QStringLiteral("Team"));
    for (int i = 0; i < 3; ++i)
        rig.window->journalWriter().append(JournalRecord::at(
            QDateTime::currentDateTime(), JournalRecord::Kind::Event, QStringLiteral("tried")));
    QVERIFY(rig.window->journalWriter().waitUntilWritten(10000));
    QSignalSpy backlog(&rig.window->teamShipping(), &TeamShipping::backlogChanged);
    QTRY_VERIFY_WITH_TIMEOUT(!backlog.isEmpty() && backlog.last().at(0).toLongLong() >= 3, 20000);
    QTest::qWait(3 * JournalShipper::kRetryMs);   // tried again meanwhile
    QCOMPARE(told(), 1);
}

namespace {

// A computer of the team: its window, joined to the team's database.
struct TeamComputer {
    explicit TeamComputer(const QString& uri)
    {
        rig.ctx().settings.storeTeamDatabase(uri);
        emit rig.window->siteMenu().teamChanged();   // as joining does
    }

    // An entry by the operator named, seconds after 08:00.
    void write(const QString& text, const QString& operatorName, int second)
    {
        JournalRecord entry = JournalRecord::at(at(0).addSecs(second), JournalRecord::Kind::Event, text);
        entry.operatorName = operatorName;
        entry.host = QStringLiteral("pc");
        entry.site = second % 120 ? QString() : QStringLiteral("Elm House");
        rig.window->journalWriter().append(entry);
    }

    Form1Rig rig{RigOptions().hidden()};
};

// The entries of the team's server whose text starts with "entry ".
qint64 onServer(const Scratch& scratch, const QString& what = QStringLiteral("count(*)"))
{
    const auto owner = scratch.connectAs(scratch.owner);
    return valueOf(owner->database(),
                   QStringLiteral("SELECT %1 FROM journal WHERE text LIKE 'entry %%'").arg(what))
        .toLongLong();
}

// The texts of the viewer's rows, oldest first, of the entries written by the tests.
QStringList shownEntries(JournalView& view)
{
    QStringList texts;
    for (int row = 0; row < view.model().rowCount(); ++row) {
        const JournalRecord* entry = view.model().record(row);
        if (entry->text.startsWith(QStringLiteral("entry ")))
            texts << entry->text;
    }
    return texts;
}

}   // namespace

// Two computers of a team, each its own window: the viewer shows both
// computers' entries in time order with the server's role, narrowed by
// operator, or this computer's alone; an own entry written while it is
// open comes at the bottom. With the server gone, the viewer says so and
// shows this computer's journal, and goes back to the team's when asked.
void TstSiteBook::teamJournalInTheWindow()
{
    REQUIRE_OWN_TEAM(own, scratch, uri);
    TeamComputer anna(uri);
    TeamComputer ben(uri);
    for (int minute = 0; minute < 6; ++minute) {
        TeamComputer& by = minute % 2 ? ben : anna;
        by.write(QStringLiteral("entry %1").arg(minute), minute % 2 ? "ben" : "anna", 60 * minute);
    }
    QTRY_COMPARE_WITH_TIMEOUT(onServer(scratch), 6, 20000);

    anna.rig.window->journal_Click();
    JournalView& view = *anna.rig.window->journalView();
    const QStringList all = {"entry 0", "entry 1", "entry 2", "entry 3", "entry 4", "entry 5"};
    QTRY_COMPARE_WITH_TIMEOUT(shownEntries(view), all, 20000);
    QVERIFY(!view.localOnlyBox()->isHidden());
    QCOMPARE(view.localOnlyBox()->text(), QStringLiteral("This &computer only"));
    QVERIFY(view.teamNotice()->isHidden());
    const QString line = view.model().record(view.model().rowCount() - 1)->line();
    QVERIFY2(line.contains(QStringLiteral("ben@pc (%1)").arg(scratch.technician)), qPrintable(line));

    QTRY_VERIFY_WITH_TIMEOUT(view.operatorBox()->findText(QStringLiteral("ben")) > 0, 20000);
    QCOMPARE(view.operatorBox()->count(), 3);   // "All operators", anna, ben
    QCOMPARE(view.siteBox()->findText(QStringLiteral("Elm House")), 2);   // after "All sites", "-"
    view.operatorBox()->setCurrentIndex(view.operatorBox()->findText(QStringLiteral("ben")));
    QTRY_COMPARE_WITH_TIMEOUT(shownEntries(view), QStringList({"entry 1", "entry 3", "entry 5"}), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(view.model().count(), 3, 20000);
    view.operatorBox()->setCurrentIndex(0);
    view.localOnlyBox()->setChecked(true);
    QTRY_COMPARE_WITH_TIMEOUT(shownEntries(view), QStringList({"entry 0", "entry 2", "entry 4"}), 20000);
    view.localOnlyBox()->setChecked(false);
    QTRY_COMPARE_WITH_TIMEOUT(shownEntries(view), all, 20000);

    anna.write(QStringLiteral("entry 6"), QStringLiteral("anna"), 60 * 6);
    QTRY_COMPARE_WITH_TIMEOUT(shownEntries(view).value(6), QStringLiteral("entry 6"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(onServer(scratch), 7, 20000);

    QVERIFY(own.act(QStringLiteral("halt")));
    anna.rig.window->journal_Click();   // read again
    QTRY_VERIFY_WITH_TIMEOUT(!view.teamNotice()->isHidden(), 20000);
    QVERIFY2(view.teamNotice()->text().startsWith(QStringLiteral("This computer's journal only: ")),
             qPrintable(view.teamNotice()->text()));
    QVERIFY(view.localOnlyBox()->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(shownEntries(view), QStringList({"entry 0", "entry 2", "entry 4", "entry 6"}),
                              20000);

    QVERIFY(own.act(QStringLiteral("resume")));
    view.localOnlyBox()->setChecked(false);
    QVERIFY(view.teamNotice()->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(shownEntries(view), all + QStringList{"entry 6"}, 20000);
    QCOMPARE(anna.rig.fakes.prompter.boxes.size(), 0);
}

// The team's server hung (SIGSTOP) with entries on their way, the journal
// viewer and the site book reading it: the window goes on at once, without
// a pause; once the server goes on, every entry is there exactly once.
void TstSiteBook::teamServerHungWindowResponsive()
{
    REQUIRE_OWN_TEAM(own, scratch, uri);
    TeamComputer anna(uri);
    Form1Rig& rig = anna.rig;
    for (int i = 0; i < 5; ++i)
        anna.write(QStringLiteral("entry %1").arg(i), QStringLiteral("anna"), i);
    QTRY_COMPARE_WITH_TIMEOUT(onServer(scratch), 5, 20000);
    rig.window->journal_Click();
    QTRY_COMPARE_WITH_TIMEOUT(shownEntries(*rig.window->journalView()).size(), 5, 20000);

    QVERIFY(own.act(QStringLiteral("freeze")));
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longestPause = 0;
    QTimer beat;
    connect(&beat, &QTimer::timeout, [&] {
        longestPause = std::max(longestPause, clock.elapsed() - last);
        last = clock.elapsed();
    });
    beat.start(10);
    for (int i = 5; i < 1500; ++i)   // more than a batch: shipped in two
        anna.write(QStringLiteral("entry %1").arg(i), QStringLiteral("anna"), i);
    rig.window->journal_Click();   // the team's pages asked for again
    rig.window->siteMenu().readTeam();
    SiteBookDialog dialog(rig.ctx(), rig.window->siteMenu(), rig.window.get());
    dialog.show();
    QTest::qWait(3 * JournalShipper::kRetryMs);
    beat.stop();
    QVERIFY2(longestPause < 1000, qPrintable(QString::number(longestPause)));
    // All of them counted, though the shipper waits on the server.
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->findChild<QLabel*>(QStringLiteral("journalBacklog"))->text(),
                              QStringLiteral("Team: 1495 to ship"), 10000);
    QVERIFY(rig.window->journalWriter().waitUntilWritten(10000));   // written here meanwhile

    QVERIFY(own.act(QStringLiteral("thaw")));
    QTRY_COMPARE_WITH_TIMEOUT(onServer(scratch), 1500, 60000);
    QCOMPARE(onServer(scratch, QStringLiteral("count(DISTINCT text)")), 1500);
    // The pages asked for while it hung, then the entries written meanwhile.
    JournalView& view = *rig.window->journalView();
    QTRY_COMPARE_WITH_TIMEOUT(shownEntries(view).value(shownEntries(view).size() - 1),
                              QStringLiteral("entry 1499"), 20000);
    const QStringList shown = shownEntries(view);
    const int first = shown.first().section(u' ', 1).toInt();
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(shown.at(i), QStringLiteral("entry %1").arg(first + i));
    QCOMPARE(rig.fakes.prompter.boxes.size(), 0);
}

QTEST_MAIN(TstSiteBook)
#include "tst_sitebook.moc"
