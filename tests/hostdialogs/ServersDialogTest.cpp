// The servers dialog over a registry of four servers: which are listed, how each column sorts,
// the state of the menu entries and what the properties dialog stores.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>

#include <set>

#include "ServerFixture.h"
#include "host/dialogs/ServersDialog.h"

using namespace qev;

namespace {

// Fills a registry with the host and three servers, then checks the servers dialog and its
// properties dialog through their widgets. The setup object supplies the surroundings: a set of
// names says which servers run, and a run callback replaces the modal loop for the properties.
// Names, descriptions, start-up modes and running state differ so that sorting by each column is
// visible in the row order.
class ServersDialogTest : public ::testing::Test {
protected:
    ServersDialogTest() {
        Add("Client", "/opt/qev/bin/System/qev.ins ", "Host", 0);
        Add("Zed", "/s/Zed.INS", "Apple", 1);
        Add("Beta", "/s/Beta.INS", "Cherry", 0);
        Add("Alpha", "/s/Alpha.INS", "Banana", 1);
        setup.servers = &f.servers;
        // Looks into the set at the time of the call; Zed is the one server that counts as
        // running.
        setup.isStarted = [this](const std::string& name) { return started.count(name) > 0; };
        setup.readViewStyle = [] { return 3; };
        setup.writeViewStyle = [](int) {};
    }
    void Add(const char* name, const char* ins, const char* description, int mode) {
        TServerRecord* r = f.Add(name, {});
        r->InstallFileName = ins;
        r->Description = description;
        r->StartupMode = static_cast<std::uint8_t>(mode);
    }
    static std::vector<std::string> Names(const TServersDialog& d) {
        std::vector<std::string> names;
        for (int r = 0; r < d.ServerListView()->RowCount(); ++r)
            names.push_back(d.ServerListView()->RecordAt(r)->Name);
        return names;
    }

    qevtest::ServerFixture f;
    ServersDialogSetup setup;
    std::set<std::string> started{"Zed"};
};

TEST_F(ServersDialogTest, ColumnsSortTheirOwnWayAndTheHostIsNeverListed) {
    TServersDialog dialog(setup);
    dialog.show();
    using V = std::vector<std::string>;
    // Opening sorts by name, as the locale orders names.
    EXPECT_EQ(Names(dialog), (V{"Alpha", "Beta", "Zed"}));
    struct Case {
        int column;
        V order;
    };
    // The order of these cases matters, because each sort starts from the rows the previous one
    // left. Column 1 sorts by description: Apple, Banana, Cherry. In column 2 Beta has mode 0,
    // while Zed and Alpha share mode 1 and keep their order.
    for (const Case& c : std::vector<Case>{{1, V{"Zed", "Alpha", "Beta"}},
                                           // the version column orders by start-up mode
                                           {2, V{"Beta", "Zed", "Alpha"}},
                                           // not started first, the order kept otherwise
                                           {3, V{"Beta", "Alpha", "Zed"}},
                                           {0, V{"Alpha", "Beta", "Zed"}}}) {
        dialog.SortByColumn(c.column);
        EXPECT_EQ(Names(dialog), c.order) << c.column;
    }
    // After the last sort by name, row 2 is Zed and row 0 is Alpha.
    EXPECT_EQ(dialog.ServerListView()->Model()->item(2, 3)->text().toStdString(), "Started");
    EXPECT_EQ(dialog.ServerListView()->Model()->item(0, 3)->text().toStdString(), "Not Started");
}

TEST_F(ServersDialogTest, OneSelectedServerEnablesItsEntriesAndTwoDoNot) {
    TServersDialog dialog(setup);
    dialog.show();
    auto* selection = dialog.ServerListView()->selectionModel();
    const auto model = dialog.ServerListView()->Model();
    // The first server in registry order is selected on opening, then the list is sorted.
    EXPECT_TRUE(dialog.About1()->isEnabled());
    // "Apple" is the description of Zed, so the selection followed its server when sorting moved
    // it to the last row.
    EXPECT_EQ(dialog.Status()->text().toStdString(), "Apple");
    // Adds Beta to the selection instead of replacing it, which makes two selected servers.
    selection->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_FALSE(dialog.About1()->isEnabled());
    EXPECT_FALSE(dialog.Properties1()->isEnabled());
    EXPECT_EQ(dialog.Status()->text().toStdString(), "");
    selection->clearSelection();
    EXPECT_FALSE(dialog.About1()->isEnabled());
}

TEST_F(ServersDialogTest, PropertiesStoreTheModeOnCloseOnlyForARegisteredServer) {
    std::vector<std::string> shown;
    setup.run = [&](QDialog& d) {
        auto& props = static_cast<TConfigureServer&>(d);
        shown.push_back(props.ServerInfo()->text().toStdString());
        // Zed was registered with mode 1, which shows as on demand; choosing automatic must store
        // 0.
        EXPECT_TRUE(props.OnDemand()->isChecked());
        props.Automatic()->setChecked(true);
        // Finds the button by its object name, so renaming it in the dialog breaks this test.
        props.findChild<QPushButton*>("Close")->click();
        return d.result();
    };
    f.servers.FindServer("Zed")->ExePath = "/Some/Long/Folder/Path/Of/Servers/Zed.so";
    EXPECT_TRUE(ShowServerProperties(nullptr, "Zed", setup));
    EXPECT_EQ(f.servers.FindServer("Zed")->StartupMode, 0);
    ASSERT_EQ(shown.size(), 1u);
    // A long module path is shortened to its first folder and its file name.
    EXPECT_EQ(shown[0], "Server Name: Zed\nServer Module: /Some/../Zed.so\nIns File: /s/Zed.INS");
    EXPECT_FALSE(ShowServerProperties(nullptr, "Gone", setup));
    // The count is still one: for an unknown name no dialog is opened at all.
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
