# The timeline list: its model, rows, day headers, related notes, scroll-and-flash.
