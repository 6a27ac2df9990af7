/*
 * Builds notes from fixed word lists and a small seeded generator, whose state moves on with every
 * draw. A note takes its id from that stream, then its text in one of three styles, and then the
 * gap to the next older note. Because everything shares one stream, an added draw, a changed
 * chance or an edited word list alters the notes that follow. Two calls on the same object
 * continue the stream; a fresh object with the same seed starts it again.
 */
#pragma once
// Realistic generated notes for tests and benchmarks: short lines in Chinese, in English and mixed,
// with times, tags and the odd link, about a dozen a day, newest first. The same seed gives the
// same notes.

#include "model/Note.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>

#include <cstdint>

class NoteCorpus {
public:
    // The added 1 keeps seed 0 from giving a zero state, which the shifts and XORs in next() could
    // never leave.
    explicit NoteCorpus(uint64_t seed = 1)
        : m_state(seed * 0x9E3779B97F4A7C15ull + 1)
    {
    }

    QString line()
    {
        // Four in ten lines are Chinese, three English and three mixed.
        switch (below(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return chinese();
        case 4:
        case 5:
        case 6:
            return english();
        default:
            return mixed();
        }
    }

    // `count` notes, newest first, the newest made at `newest`.
    QList<Note> notes(qsizetype count,
                      const QDateTime &newest
                      = QDateTime(QDate(2024, 6, 1), QTime(21, 0), QTimeZone::utc()))
    {
        QList<Note> out;
        out.reserve(count);
        QDateTime at = newest;
        for (qsizetype i = 0; i < count; ++i) {
            Note note;
            // The id comes from the seeded stream and not from a random UUID, so ids are
            // repeatable too. It uses eleven draws before the text is made.
            note.id = QUuid(uint32_t(next()), ushort(next()), ushort(next()), uchar(next()),
                            uchar(next()), uchar(next()), uchar(next()), uchar(next()),
                            uchar(next()), uchar(next()), uchar(next()));
            note.text = line();
            note.createdAt = at;
            out.append(note);
            // Steps back between 60 and 7259 seconds, so no two notes share a time and the list
            // stays strictly newest first.
            at = at.addSecs(-qint64(60 + below(7200)));
        }
        return out;
    }

private:
    // A xorshift step: the three shifts mix the state, which is also the value returned. A nonzero
    // state stays nonzero.
    uint64_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    // Gives 0 to n - 1; n must be positive, as the remainder by zero is undefined.
    int below(int n) { return int(next() % uint64_t(n)); }
    // The list must not be empty. The reference points into the list itself, which here is one of
    // the static ones below.
    const QString &pick(const QStringList &list) { return list[below(int(list.size()))]; }

    QString chinese()
    {
        QString text;
        // Two to seven words, run together without spaces as Chinese is written.
        const int words = 2 + below(6);
        for (int i = 0; i < words; ++i) {
            text += pick(chineseWords());
            // A comma can only stand between words. For the last word the first test fails and no
            // number is drawn.
            if (i + 1 < words && below(5) == 0)
                text += QStringLiteral("，");
        }
        if (below(3) == 0)
            text += pick(chineseTimes());
        if (below(4) == 0)
            text += QStringLiteral(" #") + pick(tags());
        if (below(2) == 0)
            text += QStringLiteral("。");
        return text;
    }

    QString english()
    {
        QStringList words;
        const int count = 3 + below(8);
        for (int i = 0; i < count; ++i)
            words.append(pick(englishWords()));
        // There are at least three words and none is empty, so the first letter exists.
        words[0][0] = words[0][0].toUpper();
        if (below(3) == 0)
            words.append(pick(englishTimes()));
        if (below(4) == 0)
            words.append(QStringLiteral("#") + pick(tags()));
        // One line in twelve ends in a link, made from a single word of the list.
        if (below(12) == 0)
            words.append(QStringLiteral("https://example.com/") + pick(englishWords()));
        return words.join(QLatin1Char(' '));
    }

    QString mixed()
    {
        QString text;
        const int count = 2 + below(5);
        for (int i = 0; i < count; ++i) {
            if (below(2) == 0) {
                text += pick(chineseWords());
            } else {
                // An English word gets a space on each side, except that a line does not start
                // with one; Chinese words add none.
                if (!text.isEmpty())
                    text += QLatin1Char(' ');
                text += pick(englishWords()) + QLatin1Char(' ');
            }
        }
        if (below(3) == 0)
            text += pick(below(2) ? chineseTimes() : englishTimes());
        // Removes the space that a final English word leaves behind.
        return text.trimmed();
    }

    static const QStringList &chineseWords()
    {
        // Built on the first call and kept, so pick() may return references into it. The string
        // pieces are joined before splitting, so each needs its closing space, and words must be
        // one space apart: a double space would add an empty word.
        static const QStringList words
            = QStringLiteral(
                  "会议 项目 明天 下午 讨论 报告 客户 预算 设计 代码 测试 发布 电话 邮件 购物 牛奶 "
                  "鸡蛋 "
                  "面包 医生 预约 健身 跑步 读书 电影 旅行 机票 酒店 生日 礼物 妈妈 朋友 同事 老板 "
                  "周末 "
                  "晚上 早上 记得 需要 完成 准备 检查 修复 更新 整理 学习 英语 日语 音乐 咖啡 午饭 "
                  "晚饭 "
                  "超市 银行 快递 房租 保险 体检 方案 合同 文档 周报 需求 上线 服务器 数据库 接口 "
                  "优化 性能 用户 反馈 问题 计划 目标 总结 复习 考试 作业 孩子 学校 老师 开会 出差 "
                  "打扫 洗衣服 做饭 买菜 水果 蔬菜 充电 手机 电脑 键盘 打印 签字 报销 发票 快点 "
                  "一定 别忘了 还有 然后 和 的 了 在 给 我 你 他 我们 大家 张三 李四 王老师")
                  .split(QLatin1Char(' '));
        return words;
    }
    static const QStringList &englishWords()
    {
        // The same spacing rule holds here, and matters more: english() capitalises the first
        // letter of a word from this list.
        static const QStringList words
            = QStringLiteral(
                  "meeting project review deploy bug fix release call email budget design code "
                  "test "
                  "client report buy milk eggs bread doctor appointment gym run book movie trip "
                  "flight "
                  "hotel birthday gift mom friend weekend tonight tomorrow morning remember need "
                  "finish "
                  "prepare check update learn music coffee lunch dinner grocery bank package rent "
                  "insurance plan draft slides notes server database api latency users feedback "
                  "issue "
                  "sprint goal summary exam homework kids school teacher laundry cook vegetables "
                  "fruit "
                  "charge phone laptop keyboard print sign invoice receipt the a to and for with "
                  "on at "
                  "of my our team Alice Bob Q3 v2 PR#42 OKR")
                  .split(QLatin1Char(' '));
        return words;
    }
    static const QStringList &chineseTimes()
    {
        static const QStringList times
            = QStringLiteral("下午3点 明天上午10点 周五 晚上8点半 下周一 3月5日 今天中午")
                  .split(QLatin1Char(' '));
        return times;
    }
    static const QStringList &englishTimes()
    {
        static const QStringList times
            = QStringLiteral("at 3pm tomorrow 10:30 on Friday next Monday by noon tonight")
                  .split(QLatin1Char(' '));
        return times;
    }
    static const QStringList &tags()
    {
        // Kept without the "#", which the callers add.
        static const QStringList tags
            = QStringLiteral("work 生活 todo idea 读书 health 项目").split(QLatin1Char(' '));
        return tags;
    }

    uint64_t m_state;
};
