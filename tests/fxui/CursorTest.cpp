// The pointer's position: asking never makes the application, and once it
// exists the answer is where the pointer is.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>

#include <cstdlib>

#include "fx/ui/Application.h"

namespace {

// Exits 0 when asking answered false, left x and y alone and made no application.
void askWithoutApplication()
{
    int x = 7, y = 8;
    const bool answered = fx::GetCursorPos(x, y);
    std::exit(!answered && x == 7 && y == 8 && !QCoreApplication::instance() ? 0 : 1);
}

TEST(Cursor, WithoutApplicationAnswersFalseAndMakesNone)
{
    // In a fresh process: the other tests of this program make the application.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(askWithoutApplication(), testing::ExitedWithCode(0), "");
}

TEST(Cursor, WithApplicationAnswersWherePointerIs)
{
    fx::EnsureApplication();
    for (const QPoint& where : {QPoint(0, 0), QPoint(123, 45), QPoint(640, 7)}) {
        QCursor::setPos(where);
        int x = -1, y = -1;
        ASSERT_TRUE(fx::GetCursorPos(x, y));
        EXPECT_EQ(QPoint(x, y), QCursor::pos());
    }
}

}  // namespace
