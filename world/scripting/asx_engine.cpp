#include "world/scripting/asx_engine.h"

#include "world/scripting/asx_context.h"
#include "world/scripting/asx_exception.h"

#include <angelscript/scriptbuilder.h>
#include <angelscript/scriptstdstring.h>

#include <memory>

ASXEngine::ASXEngine() : m_engine(asCreateScriptEngine(ANGELSCRIPT_VERSION)) {
  if (m_engine == nullptr) throw ASXException("Could not create scripting engine");
  // The engine keeps a pointer to this object for the callback: hence no copies or moves.
  m_engine->SetMessageCallback(asMETHOD(ASXEngine, message_callback), this, asCALL_THISCALL);
  RegisterStdString(m_engine);
  // Calls nested deeper fail in the engine itself (a script exception), even where no statement of
  // the script lets the watch of the call abort it first.
  m_engine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, ASXCallWatch::MAX_CALL_DEPTH);
  // Global variables are initialised by the build's caller, in a context it watches.
  m_engine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, false);
}

ASXEngine::~ASXEngine() { m_engine->Release(); }

void ASXEngine::clear_messages() { m_messages.clear(); }

bool ASXEngine::load_and_build_script(const std::string& path, const std::string& module_name) {
  CScriptBuilder builder;
  if (builder.StartNewModule(m_engine, module_name.c_str()) < 0) return false;
  if (builder.AddSectionFromFile(path.c_str()) < 0) return false;
  if (builder.BuildModule() < 0) return false;
  // The initialisers of the globals are script code too: one that never returns must not stop the
  // program. A failure is reported through the messages, as the engine reports its own.
  const std::unique_ptr<asIScriptContext, ASXContextReleaser> context(m_engine->CreateContext());
  if (!context) return false;
  const ASXCallWatch watch(context.get());
  const int result = builder.GetModule()->ResetGlobalVars(context.get());
  const std::string overrun = watch.overrun();
  if (!overrun.empty())
    m_engine->WriteMessage(path.c_str(), 0, 0, asMSGTYPE_ERROR,
                           ("Initialising the global variables " + overrun + " and was aborted").c_str());
  return result >= 0;
}

std::shared_ptr<ASXModule> ASXEngine::get_module(const std::string& name) const {
  asIScriptModule* module = m_engine->GetModule(name.c_str(), asGM_ONLY_IF_EXISTS);
  if (module == nullptr) throw ASXException("Unknown module: " + name);
  return std::make_shared<ASXModule>(module);
}

void ASXEngine::output_messages(std::ostream& out) const {
  for (const ASXMessage& message : m_messages)
    out << message;
}

void ASXEngine::message_callback(const asSMessageInfo* info) {
  std::string type = "ERR";
  if (info->type == asMSGTYPE_WARNING)
    type = "WARN";
  else if (info->type == asMSGTYPE_INFORMATION)
    type = "INFO";
  m_messages.push_back(
      ASXMessage{type, info->section ? info->section : "", info->row, info->col, info->message ? info->message : ""});
}
