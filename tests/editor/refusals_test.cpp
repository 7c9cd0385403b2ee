// The refusal table: how a refusal is looked up, and what the user is told.

#include <gtest/gtest.h>

#include "editor/refusals.h"
#include "support/recording_port.h"

namespace qdx {
namespace {

TEST(Refusals, AReasonFindsItsOwnRowThenTheOperationsRowForOthersThenNothing) {
    struct Case {
        const char* name;
        Operation op;
        Reason why;
        Tell tell;
        const char* text;
    };
    const Case cases[] = {
        {"its own row", Operation::paste, Reason::lineTooLong, Tell::message, "Paste would overflow line."},
        {"the row for others", Operation::paste, Reason::undoFull, Tell::message,
         "Paste would exceed\nmaximum line limit."},
        {"its own row before the row for others", Operation::paste, Reason::emptyBuffer, Tell::beep, ""},
        {"no row and none for others", Operation::deleteText, Reason::tooManyLines, Tell::nothing, ""},
        {"another operation's row does not count", Operation::commitLine, Reason::bufferFull, Tell::nothing,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Refusal r = refusalFor(c.op, c.why);
        EXPECT_EQ(r.tell, c.tell);
        EXPECT_STREQ(r.text, c.text);
    }
}

TEST(Refusals, TheStoresCausesKeepTheirNumbers) {
    for (auto cause : {FileEditorException::tooManyLines, FileEditorException::bufferFull,
                       FileEditorException::undoFull, FileEditorException::lineTooLong}) {
        EXPECT_EQ(static_cast<int>(reasonOf(FileEditorException(cause))), static_cast<int>(cause));
    }
    EXPECT_STREQ(
        refusalFor(Operation::deleteText, reasonOf(FileEditorException(FileEditorException::bufferFull)))
            .text,
        "This action would overflow the buffer.");
}

TEST(Refusals, TheUserIsToldByAMessageABeepOrNotAtAll) {
    test::RecordingPort port;
    tellRefusal(port, Operation::commitLine, Reason::lineTooLong);
    tellRefusal(port, Operation::join, Reason::fileEnd);
    tellRefusal(port, Operation::commitLine, Reason::tooManyLines);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "Line too long.");
    EXPECT_EQ(port.messages[0].caption, "Error");
    EXPECT_EQ(port.messages[0].icon, Icon::warning);
    EXPECT_EQ(port.beeps, std::vector<BeepKind>{BeepKind::exclamation});
}

}  // namespace
}  // namespace qdx
