# The reminder list and the trash list.
