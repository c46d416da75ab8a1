// The scripted session: the program run on the scripted console, a copy of
// the screen taken each time it waits for the next key.
#include "bench/session_screens.h"

#include <utility>

#include "console/console.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

namespace codavert::bench {

namespace {

// A key of the session and the name its screen goes by.
struct SessionKey {
  std::string key;
  std::string name;
};

}  // namespace

std::vector<SessionStep> ScriptedSession() {
  ScriptedConsole con;
  con.SetDataDir(testing::ShippedDataDir());
  std::vector<SessionStep> steps;
  // Copies the screen the program waits on.
  auto take = [&](std::string name) {
    con.Then([&con, &steps, name = std::move(name)] { steps.push_back({name, con.screen()}); });
  };

  std::vector<SessionKey> keys = {{" ", "first main screen"}};
  for (int i = 1; i <= 10; ++i) keys.push_back({"n", "N " + std::to_string(i)});
  keys.insert(keys.end(), {{"d", "D"},
                           {"6", "6"},
                           {"5", "5"},
                           {std::string(key::kEnter), "Enter"},
                           {"x", "X (hex chart)"},
                           {std::string(key::kEsc), "Esc from the hex chart"},
                           {"i", "I (binary chart)"},
                           {std::string(key::kEsc), "Esc from the binary chart"},
                           {" ", "redraw, nothing changed"}});

  take("start-up");
  for (const SessionKey& k : keys) {
    con.Key(k.key);
    take(k.name);
  }
  // The next pass of the key wait finds the time a minute on.
  con.Then([&con] { con.time = "12:01:00"; });
  con.Key("");
  take("clock minute change");

  Session session;
  testing::RunScript(con, session);
  return steps;
}

}  // namespace codavert::bench
