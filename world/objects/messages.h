// The world's events and their delivery by double dispatch: a message casts the receiving
// component to the handler of its own kind and, when that succeeds, hands itself to it.
#pragma once

#include "engine/util/object_id.h"

#include <set>

namespace korv {

// The one base every component and every handler shares (always derived from virtually, so a
// component has exactly one of it, whatever handlers it derives from).
class MessageHandlerBase {
public:
  virtual ~MessageHandlerBase() = default;
};

// A receiver of messages of kind T.
template <typename T> class MessageHandler : public virtual MessageHandlerBase {
public:
  virtual void process(const T& message) = 0;
};

// An event delivered by the object manager. An empty set of referenced objects means every
// component of every object; otherwise the components listening to one of those objects.
class Message {
public:
  virtual ~Message() = default;
  virtual void dispatch(MessageHandlerBase* handler) const = 0;
  virtual std::set<ObjectID> referenced_objects() const = 0;

protected:
  // Hands the message to the handler when it handles messages of kind T; otherwise does nothing.
  template <typename T> static void dispatch_to(const T& message, MessageHandlerBase* handler) {
    if (auto* typed = dynamic_cast<MessageHandler<T>*>(handler)) typed->process(message);
  }
};

// The time a frame took, broadcast once per level update.
class MsgTimeElapsed : public Message {
public:
  explicit MsgTimeElapsed(int milliseconds) : m_milliseconds(milliseconds) {}

  int milliseconds() const { return m_milliseconds; }

  void dispatch(MessageHandlerBase* handler) const override { dispatch_to(*this, handler); }
  std::set<ObjectID> referenced_objects() const override { return {}; }

private:
  int m_milliseconds;
};

// A message about one object, delivered to the components listening to it.
class ObjectMessage : public Message {
public:
  explicit ObjectMessage(ObjectID objectID) : m_objectID(objectID) {}

  ObjectID object_id() const { return m_objectID; }

  std::set<ObjectID> referenced_objects() const override { return {m_objectID}; }

private:
  ObjectID m_objectID;
};

// The object is about to be destroyed (it still exists, and may queue others for destruction).
class MsgObjectPredestroyed : public ObjectMessage {
public:
  using ObjectMessage::ObjectMessage;
  void dispatch(MessageHandlerBase* handler) const override { dispatch_to(*this, handler); }
};

// The object is being destroyed now.
class MsgObjectDestroyed : public ObjectMessage {
public:
  using ObjectMessage::ObjectMessage;
  void dispatch(MessageHandlerBase* handler) const override { dispatch_to(*this, handler); }
};

} // namespace korv
