// What assistive technology finds in the calculator window, walking its accessibility tree
// from the window down: each edit named after its caption, each radio group a named grouping
// of radio buttons, the links with their addresses and the banner with its hint.
#include "tests/support/WindowsFixture.h"

#include "ui/LinkTargets.h"

#include <QAccessible>
#include <QMap>
#include <QTest>

namespace tallimo::test {
namespace {

struct Node {
    QAccessible::Role role;
    QString name;
    QString description;
    QAccessible::State state;
    // The nodes right below, in order.
    QList<const QAccessibleInterface*> children;
};

// Every named control reached from the window, by object name.
class AccessibilityTree : public WindowsFixture {
protected:
    AccessibilityTree() {
        calculator.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&calculator));
        walk(QAccessible::queryAccessibleInterface(&calculator));
    }

    void walk(QAccessibleInterface* iface) {
        if (iface == nullptr || !iface->isValid())
            return;
        Node node{iface->role(),
                  iface->text(QAccessible::Name),
                  iface->text(QAccessible::Description),
                  iface->state(),
                  {}};
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            node.children << child;
            walk(child);
        }
        if (QObject* object = iface->object(); object != nullptr && !object->objectName().isEmpty())
            nodes.insert(object->objectName(), node);
    }

    // The node of a control; a test failure when the walk did not reach it.
    Node node(const QString& name) {
        if (!nodes.contains(name))
            ADD_FAILURE() << "the tree does not reach " << name.toStdString();
        return nodes.value(name, Node{QAccessible::NoRole, {}, {}, {}, {}});
    }

    // A group's items as "text:checked" pairs, failing on any item that is no radio button.
    static QStringList items(const Node& group) {
        QStringList texts;
        for (const QAccessibleInterface* item : group.children) {
            EXPECT_EQ(item->role(), QAccessible::RadioButton) << item->text(QAccessible::Name).toStdString();
            texts << item->text(QAccessible::Name) +
                         (item->state().checked ? QStringLiteral(":checked") : QString());
        }
        return texts;
    }

    QMap<QString, Node> nodes;
};

TEST_F(AccessibilityTree, EditsAreNamedAfterTheirCaptions) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const Node edit = node(QStringLiteral("priceEdit%1").arg(n));
        EXPECT_EQ(edit.role, QAccessible::EditableText);
        EXPECT_EQ(edit.name, QStringLiteral("Selection %1 price").arg(n));
    }
    const Node stake = node(QStringLiteral("stakeEdit"));
    EXPECT_EQ(stake.role, QAccessible::EditableText);
    EXPECT_EQ(stake.name, QStringLiteral("Stake"));
}

TEST_F(AccessibilityTree, RadioGroupsAreNamedGroupingsOfRadioButtons) {
    const Node mode = node(QStringLiteral("modeGroup"));
    EXPECT_EQ(mode.role, QAccessible::Grouping);
    EXPECT_EQ(mode.name, QStringLiteral("Bet mode"));
    EXPECT_EQ(items(mode), (QStringList{QStringLiteral("Win Only:checked"), QStringLiteral("Each Way")}));
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const Node result = node(QStringLiteral("resultGroup%1").arg(n));
        EXPECT_EQ(result.role, QAccessible::Grouping);
        EXPECT_EQ(result.name, QStringLiteral("Selection %1 result").arg(n));
        EXPECT_EQ(items(result), (QStringList{QStringLiteral("Won:checked"), QStringLiteral("Placed")}));
        const Node terms = node(QStringLiteral("termsGroup%1").arg(n));
        EXPECT_EQ(terms.role, QAccessible::Grouping);
        EXPECT_EQ(terms.name, QStringLiteral("Selection %1 place terms").arg(n));
        EXPECT_EQ(terms.description, QStringLiteral("Select E/W Odds"));
        EXPECT_EQ(items(terms), (QStringList{QStringLiteral("1/4"), QStringLiteral("1/5:checked")}));
    }
}

TEST_F(AccessibilityTree, AnItemSelectedFromTheCodeReportsItsCheckedState) {
    resultGroup(3)->check(Result::Placed);
    nodes.clear();
    walk(QAccessible::queryAccessibleInterface(&calculator));
    EXPECT_EQ(items(node(QStringLiteral("resultGroup3"))),
              (QStringList{QStringLiteral("Won"), QStringLiteral("Placed:checked")}));
}

TEST_F(AccessibilityTree, LinksReportTheLinkRoleWithTheirAddressAndTheBannerItsHint) {
    const QString site = QString::fromUtf8(links::kSiteAddress);
    const struct {
        const char* name;
        QString caption;
        QString address;
    } links[] = {
        {"siteLink", site, site},
        {"partnerLink1", QString::fromUtf8(links::kPartner1Caption), QString::fromUtf8(links::kPartner1Url)},
        {"partnerLink2", QString::fromUtf8(links::kPartner2Caption), QString::fromUtf8(links::kPartner2Url)},
        {"partnerLink3", QString::fromUtf8(links::kPartner3Caption), QString::fromUtf8(links::kPartner3Url)},
        {"helpLink", QStringLiteral("Click Here for Help"), site + QStringLiteral("/calchelp.htm")},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        const Node node = this->node(QString::fromLatin1(link.name));
        EXPECT_EQ(node.role, QAccessible::Link);
        EXPECT_EQ(node.name, link.caption);
        EXPECT_EQ(node.description, link.address);
        EXPECT_TRUE(node.state.linked);
    }
    const Node banner = node(QStringLiteral("banner"));
    EXPECT_EQ(banner.role, QAccessible::Link);
    EXPECT_EQ(banner.name, QStringLiteral("Parlivo Casino banner"));
    EXPECT_EQ(banner.description, QStringLiteral("Click to connect to Parlivo Casino"));
}

} // namespace
} // namespace tallimo::test
