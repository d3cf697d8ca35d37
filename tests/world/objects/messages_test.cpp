/*
 * Checks that a message reaches a handler only through the process overload for its own kind, and
 * that each message reports the objects it is about. A handler may derive from several
 * MessageHandler bases. Dispatch receives it as the shared MessageHandlerBase pointer and still
 * has to reach the matching overload, while a handler without a matching base is ignored.
 */
#include "world/objects/messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace korv {
namespace {

// Records every message it handles, each kind through its own process.
class BothDestructionHandler : public MessageHandler<MsgObjectDestroyed>, public MessageHandler<MsgObjectPredestroyed> {
public:
  // Each overload tags its record with the kind, so the test can tell which overload dispatch
  // chose.
  void process(const MsgObjectDestroyed& message) override {
    received.push_back("destroyed " + std::to_string(message.object_id().value()));
  }
  void process(const MsgObjectPredestroyed& message) override {
    received.push_back("predestroyed " + std::to_string(message.object_id().value()));
  }
  std::vector<std::string> received;
};

// Handles only time messages, so both destruction messages pass it by.
class TimeHandler : public MessageHandler<MsgTimeElapsed> {
public:
  void process(const MsgTimeElapsed& message) override { total += message.milliseconds(); }
  int total = 0;
};

TEST(MessagesTest, EachKindReachesItsOwnHandler) {
  BothDestructionHandler both;
  TimeHandler time;
  const std::vector<std::shared_ptr<Message>> messages = {std::make_shared<MsgObjectPredestroyed>(ObjectID(4)),
                                                          std::make_shared<MsgTimeElapsed>(16),
                                                          std::make_shared<MsgObjectDestroyed>(ObjectID(4))};
  for (const auto& message : messages) {
    // Handlers are seen as their one shared base, as the object manager hands them over.
    message->dispatch(static_cast<MessageHandlerBase*>(static_cast<MessageHandler<MsgObjectDestroyed>*>(&both)));
    message->dispatch(&time);
  }
  // The time message is skipped by the destruction handler, and the time handler skips both
  // destruction messages. That leaves exactly two records and a total of 16.
  EXPECT_EQ(both.received, (std::vector<std::string>{"predestroyed 4", "destroyed 4"}));
  EXPECT_EQ(time.total, 16);
}

TEST(MessagesTest, ReferencedObjects) {
  // A time message names no object, while each destruction message names the single object it
  // concerns, including id 0.
  EXPECT_TRUE(MsgTimeElapsed(10).referenced_objects().empty());
  EXPECT_EQ(MsgObjectPredestroyed(ObjectID(3)).referenced_objects(), std::set<ObjectID>{ObjectID(3)});
  EXPECT_EQ(MsgObjectDestroyed(ObjectID(0)).referenced_objects(), std::set<ObjectID>{ObjectID(0)});
}

} // namespace
} // namespace korv
