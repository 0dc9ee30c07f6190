// Helpers of the bar-layer tests: a compact text of a link list and a recording handler.
#pragma once

#include "gui/model/bars/BarManager.h"
#include "gui/model/bars/CustomizeHandler.h"

#include <QString>
#include <QStringList>

#include <string>

namespace barstest {

using namespace qev::bars;

// "A,|B,-" : captions in order, "|" before a group start, "-" for a link without an item.
inline std::string Notation(const ItemLinks& links) {
    QStringList parts;
    for (int i = 0; i < links.Count(); ++i) {
        const ItemLink& l = links.At(i);
        const BarItem* item = l.Item();
        parts << (l.BeginGroup() ? "|" : "") + (item ? item->Caption() : QString("-"));
    }
    return parts.join(',').toStdString();
}

inline ButtonItem& Button(BarManager& m, const QString& caption) {
    auto& b = m.CreateItem<ButtonItem>();
    b.SetCaption(caption);
    return b;
}

// Fills links with one new button per caption; "|X" starts a group.
inline void Fill(BarManager& m, ItemLinks& links, const QStringList& captions) {
    for (QString c : captions) {
        const bool group = c.startsWith('|');
        if (group) c.remove(0, 1);
        links.Add(Button(m, c).Id()).SetBeginGroup(group);
    }
}

class RecordingHandler : public CustomizeHandler {
public:
    QStringList events;
    bool acceptAdds = true;
    bool allowModify = true;
    QString protectedCaption;  // links showing this caption may not be modified

    static QString Name(const ItemLink* l) {
        return l && l->Item() ? l->Item()->Caption() : QString(l ? "-" : "null");
    }
    void OnLinkAdded(ItemLink& link, bool copy, bool& accepted) override {
        events
            << QString("added %1@%2%3").arg(Name(&link)).arg(link.Index()).arg(copy ? " copy" : "");
        accepted = acceptAdds;
    }
    void OnLinkRemoved(ItemLink& link) override {
        events << QString("removed %1@%2").arg(Name(&link)).arg(link.Index());
    }
    void OnLinkBeginGroupChanged(ItemLink& link) override {
        events << QString("group %1 %2").arg(Name(&link)).arg(link.BeginGroup() ? "on" : "off");
    }
    void OnLinkCanModify(ItemLink* link, bool& allow) override {
        if (!allowModify || (link && Name(link) == protectedCaption)) allow = false;
    }
    void OnLinkEdit(ItemLink& link) override { events << "edit " + Name(&link); }
    void OnInsertSubmenu(ItemLink* link) override { events << "submenu " + Name(link); }
    void OnCanDropLink(ItemLink*, ItemLinks&, int, bool&) override {}
    void OnInsertLink(ItemLink& link) override { events << "insert link " + Name(&link); }
    void OnInsertDuplicate(ItemLink& link) override { events << "insert duplicate " + Name(&link); }
};

}  // namespace barstest
