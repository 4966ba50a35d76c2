/*
 * Sends messages through a CEventReceiverList filled with spies that log their label, may act in
 * the middle of the walk, and return a chosen result. A dispatch offers the message in
 * registration order until a receiver returns non-zero, and otherwise falls back to the default
 * procedure. Removal only sets a mark: the walk skips marked receivers, and they are unlinked at
 * the end of a dispatch, but not while an outer walk still stands on them.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/window/EventReceiverList.h"
#include "platform/Window.h"
#include "tests/support/Headless.h"

namespace {

std::vector<std::string> g_calls;

class Spy : public CEventReceiver {
public:
    explicit Spy(std::string label, LRESULT result = 0) : m_label(std::move(label)), m_result(result) {}
    LRESULT EventProc(HWND, UINT, WPARAM, LPARAM) override {
        g_calls.push_back(m_label);
        // The label is logged first, so calls made by a nested dispatch appear after it.
        if (action) action();
        return m_result;
    }
    std::function<void()> action;

private:
    std::string m_label;
    LRESULT m_result;
};

class ReceiverListTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_calls.clear();
    }
    LRESULT Send(UINT message = WM_USER) { return list.Dispatch(nullptr, message, 0, 0); }
    CEventReceiverList list;
};

TEST_F(ReceiverListTest, RegistrationOrderAndTheFirstNonZeroConsumes) {
    Spy a("a"), b("b", 5), c("c");
    list.Add(&a, 1);
    list.Add(&b, 0);
    list.Add(&c, 0);
    EXPECT_EQ(Send(), 5);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a.GetKind(), 1u);
    EXPECT_EQ(b.GetKind(), 0u);
}

TEST_F(ReceiverListTest, NobodyConsumingEndsInTheDefaultProcedure) {
    Spy a("a");
    list.Add(&a, 0);
    // The spy's own 0 could not be told from an unhandled message, so a message with a non-zero
    // default answer is used.
    EXPECT_EQ(Send(WM_NCCREATE), TRUE);  // what the default procedure answers
}

TEST_F(ReceiverListTest, RemovalDuringDispatchSkipsAndUnlinksAtTheEnd) {
    Spy a("a"), b("b"), c("c");
    list.Add(&a, 0);
    list.Add(&b, 0);
    list.Add(&c, 0);
    a.action = [&] { b.SetRemoved(1); };
    Send();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list.GetCount(), 2u);
    // Unlinking clears the mark, so the receiver can be added afresh.
    EXPECT_EQ(b.IsRemoved(), 0u);
}

TEST_F(ReceiverListTest, RemovedAndAddedAgainBeforeThePurgeKeepsItsPlace) {
    Spy a("a"), b("b"), c("c");
    list.Add(&a, 0);
    list.Add(&b, 1);
    list.Add(&c, 0);
    a.action = [&] {
        a.SetRemoved(1);
        // Adding a receiver that is still linked withdraws its mark and does not append it, so the
        // second dispatch still starts with a.
        list.Add(&a, 0);
    };
    Send();
    a.action = nullptr;
    g_calls.clear();
    Send();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(b.GetKind(), 1u);
}

TEST_F(ReceiverListTest, AReceiverAddedDuringDispatchIsOfferedTheSameMessage) {
    Spy a("a"), late("late");
    list.Add(&a, 0);
    // The walk follows the live list, so it reaches a node appended behind the current one.
    a.action = [&] { list.Add(&late, 0); };
    Send();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "late"}));
}

TEST_F(ReceiverListTest, ANestedDispatchDoesNotUnlinkTheNodeTheOuterWalkStandsOn) {
    // A receiver opens a modal loop; inside it the receiver is removed and others are purged.
    Spy outer("outer"), other("other"), after("after");
    list.Add(&outer, 0);
    list.Add(&other, 0);
    list.Add(&after, 0);
    int depth = 0;
    outer.action = [&] {
        if (depth++ > 0) return;
        outer.SetRemoved(1);
        other.SetRemoved(1);
        Send(WM_USER + 1);
    };
    Send();
    // Nested walk: outer and other skipped, after called; outer walk then goes on to after.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"outer", "after", "after"}));
    // Both marked receivers are gone by the time the outer dispatch returns.
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST_F(ReceiverListTest, DisabledReceiversStayListedAndThePurgeClearsGameReceiversDisabledFlag) {
    Spy game("game"), engine("engine");
    list.Add(&game, 0);
    list.Add(&engine, 1);
    game.SetDisabled(1);
    engine.SetDisabled(1);
    Send();
    EXPECT_TRUE(g_calls.empty());
    game.SetRemoved(1);
    engine.SetRemoved(1);
    Send();
    EXPECT_EQ(game.IsDisabled(), 0u);
    EXPECT_EQ(engine.IsDisabled(), 1u);
}

TEST_F(ReceiverListTest, SetDisabledRangeTouchesOnlyGameReceivers) {
    Spy game("game"), engine("engine");
    list.Add(&game, 0);
    list.Add(&engine, 1);
    engine.SetDisabled(1);
    game.SetDisabled(1);
    // Both ends of the range are included; game stands at 0x80000000 without having been given a
    // priority.
    list.SetDisabledRange(0x80000000, 0x80000000, 0);
    EXPECT_EQ(game.IsDisabled(), 0u);
    EXPECT_EQ(engine.IsDisabled(), 1u);
}

TEST_F(ReceiverListTest, AtMost256Receivers) {
    std::vector<Spy> spies;
    spies.reserve(257);
    for (int i = 0; i < 257; ++i) spies.emplace_back("s");
    // All spies exist before the first Add, because growing the vector would move them.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(list.Add(&spies[i], 0), 1u);
    EXPECT_EQ(list.Add(&spies[256], 0), 0u);
    spies[0].SetRemoved(1);
    EXPECT_EQ(list.Add(&spies[0], 0), 0u);  // full: even a listed one is not touched
    EXPECT_EQ(spies[0].IsRemoved(), 1u);
    EXPECT_EQ(list.GetCount(), 256u);
}

}  // namespace
