#!/usr/bin/env python3
"""Writes the list table of a large generated catalogue (for benchmarks) as TSV.
Usage: make-benchmark-list.py COUNT OUT.tsv PICTURE..."""
import random
import sys

count, out, pictures = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
words = ('长城 黄山 桂林 熊猫 丹顶鹤 梅花 牡丹 菊花 兰花 荷花 金鱼 蝴蝶 敦煌 石窟 民居 陶瓷 青铜 剪纸 风筝 京剧 '
         '航天 科技 储蓄 集邮 展览 和平 环保 水利 铁路 桥梁 名楼 名山 江河 湖泊 峡谷 森林 草原 骏马 书法 古琴').split()
people = '张晓明 李建国 王文华 刘丽娟 陈志刚 杨海燕 赵国庆 黄秀英 周振华 吴春雷'.split()
rng = random.Random(100000)
with open(out, 'w', encoding='utf-8', newline='\n') as f:
    f.write('id INTEGER PRIMARY KEY\t序号 TEXT\t名称 TEXT\t发行时间 DATE\t发行数量 INTEGER\t设计者 TEXT\t'
            '说明 TEXT\t图样 BLOB\n')
    for i in range(1, count + 1):
        year = 1950 + i * 56 // count
        name = ''.join(rng.sample(words, 3)) + '（第%d组）' % (i % 7 + 1)
        # One issue in fifty carries a picture: a picture on every issue would make the file
        # hundreds of megabytes.
        picture = pictures[i % len(pictures)] if i % 50 == 0 else '\\N'
        f.write('%d\tB%d\t%s\t%04d-%02d-%02d\t%d\t%s\t%s\t%s\n' % (
            i, i, name, year, rng.randint(1, 12), rng.randint(1, 28), rng.randrange(100, 9000) * 10000,
            rng.choice(people), '本套邮票为生成的测试数据，第%d套。' % i, picture))
