// What a screen reader is told as a control changes: its enabling and its showing are state
// changes of its node, told once the handler that made them has returned.
#include "platform/Button.h"
#include "platform/Form.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <functional>

namespace {

// Whether the port was told of a state change of `id` among the changes after `from`.
bool toldState(const core::TNullPort::Window *w, size_t from, uint32_t id)
{
    for (size_t i = from; w && i < w->Changes.size(); ++i)
        if (w->Changes[i].first == id && (w->Changes[i].second & core::acState))
            return true;
    return false;
}

void enablingAndShowingAreStateChanges()
{
    struct Case {
        const char *what;
        std::function<void(TButton *)> change;
        uint8_t before, after; // the node's enabled and visible states
    };
    const Case cases[] = {
        {"disabled", [](TButton *b) { b->SetEnabled(false); }, core::asEnabled | core::asVisible, core::asVisible},
        {"hidden", [](TButton *b) { b->SetVisible(false); }, core::asEnabled | core::asVisible, core::asEnabled},
    };
    for (const Case &c : cases) {
        checkContext = c.what;
        NullPortScope scope;
        scope.port.SetScreenReader(true);
        TForm form;
        form.SetClientSize(100, 60);
        auto *other = new TButton(&form);
        other->SetBounds(50, 10, 40, 20);
        auto *button = new TButton(&form);
        button->SetBounds(5, 10, 40, 20);
        button->SetCaption("Go");
        form.Show();
        scope.settle();
        const uint8_t shown = core::asEnabled | core::asVisible;
        const core::TAccessibleNode *n = scope.node(button);
        expectTrue(n != nullptr, "the button is described");
        if (!n)
            continue;
        expectEqual(int(n->States & shown), int(c.before), "its states before");
        const size_t from = scope.window(&form)->Changes.size();
        c.change(button);
        scope.settle();
        n = scope.node(button);
        expectTrue(n != nullptr, "the button is still described");
        if (n)
            expectEqual(int(n->States & shown), int(c.after), "its states after");
        expectTrue(toldState(scope.window(&form), from, button->AccessibleId()), "told as a state change");
        expectTrue(!toldState(scope.window(&form), from, other->AccessibleId()), "the other button not told");
    }
    checkContext.clear();
}

// The animals become available with a new game: each is told, as a reader hears it.
void theAnimalsAreToldAvailableWithANewGame()
{
    NullGame game;
    game.port.SetScreenReader(true);
    game.settle();
    const size_t from = game.window(game.get())->Changes.size();
    game.key('S', 0, "s");
    game.settle();
    for (int a = 1; a <= 6; ++a) {
        const TControl *animal = game->AnimalImage(a);
        expectTrue(animal->Enabled(), "animal " + std::to_string(a) + " available");
        expectTrue(toldState(game.window(game.get()), from, animal->AccessibleId()), "animal " + std::to_string(a) + " told");
    }
}

} // namespace

int main()
{
    runTest("enablingAndShowingAreStateChanges", enablingAndShowingAreStateChanges);
    runTest("theAnimalsAreToldAvailableWithANewGame", theAnimalsAreToldAvailableWithANewGame);
    return checksResult();
}
