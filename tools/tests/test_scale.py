"""Synthetic sites: --users and --groups give a site of that size."""

import time
import unittest

from sitekeep_sim import generate
from tests import clientparse as cp
from tests.harness import SimTestCase


class LargeSite(SimTestCase):
    extra = ("--users", "3000", "--groups", "40")

    def test_sizes_as_the_client_reads_them(self):
        active = cp.gl_users(self.site("USERS"))
        deleted = cp.gl_deleted_users(self.site("USERS DELETED"))
        self.assertEqual(3000, len(active) + len(deleted))
        self.assertEqual(len(active), len({r[0] for r in active}))
        groups, private, reached = cp.gl_groups(self.site("GROUPS"))
        self.assertEqual(40, len(groups))
        self.assertTrue(reached)
        for count, name, _ in groups[::8]:
            self.assertEqual(int(count), len(cp.gl_users(self.site("USERS =" + name))), name)
        # Any synthetic user answers the query like the hand-made ones.
        rec = cp.gl_user(self.site("USER " + active[-1][0]))
        self.assertEqual(active[-1][1], rec["groups"])


class Generation(unittest.TestCase):
    def test_same_options_give_the_same_site(self):
        now = time.time()
        a = generate.build_state(now, ("demo", "demo"), 2000, 30)
        b = generate.build_state(now, ("demo", "demo"), 2000, 30)
        self.assertEqual(list(a.users), list(b.users))
        self.assertEqual([u.credits for u in a.users.values()], [u.credits for u in b.users.values()])
        self.assertEqual(2000, len(a.users))
