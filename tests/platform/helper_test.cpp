// The helper process: messages done in the order sent, after the sender has moved on; a message made out of
// date while it waits is skipped; the end of the program waits for the work sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/platform.h"
#include "support/scratch_dir.h"

namespace {

// Writes down each message done, the first after a pause long enough for the rest to be sent meanwhile.
void LogMessage(const std::string& message) {
  if (message == "first") ::usleep(300'000);
  std::ofstream("done", std::ios::app) << message << '|';
}

TEST(Helper, DoesEveryMessageInOrderButThoseMadeOutOfDateWhileWaiting) {
  ScratchDir dir;
  ASSERT_TRUE(StartHelperProcess(LogMessage));
  for (const char* message : {"first", "A\n1", "A\n2", "B\n1", "A\n3"}) EXPECT_TRUE(SendToHelper(message));
  EXPECT_EQ(dir.Read("done"), "") << "sending waited for nothing";
  StopHelperProcess();
  EXPECT_EQ(dir.Read("done"), "first|A\n2|B\n1|A\n3|");
  EXPECT_FALSE(SendToHelper("after")) << "without a helper the caller does the work";
}

}  // namespace
