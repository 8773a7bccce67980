#pragma once
// The application delegate: the game derives from it and the engine calls it at launch and when
// the application goes to the background or comes back.
#include <string>

namespace hop {

enum class Platform { android, ios, linux, windows, mac };
const char* platformName(Platform p);

// Drawing-context attributes (bits per channel, depth, stencil, multisampling).
struct ContextAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

class Application {
 public:
  virtual ~Application() = default;

  // Called first, before the view exists: set the attributes with setContextAttributes().
  virtual void initContextAttributes() {}
  // Called once the engine is ready; set up the view and run the first scene. False ends the run.
  virtual bool applicationDidFinishLaunching() = 0;
  // The frame loop is about to stop / has started again.
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}

  void setContextAttributes(const ContextAttributes& a) { attributes_ = a; }
  const ContextAttributes& contextAttributes() const { return attributes_; }

  // What the running backend reports (the platform can be set on the command line).
  Platform targetPlatform() const;
  // Opens a web address through the platform (never through a shell); false when it could not.
  bool openURL(const std::string& url) const;

 private:
  ContextAttributes attributes_;
};

}  // namespace hop
