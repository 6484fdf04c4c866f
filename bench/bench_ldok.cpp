// Speed of the warehouse document module: sales invoices of five rows made
// through TdmLDokDesktop as a generator makes them (a new document, its rows
// appended and priced from the articles' sales prices, confirmed and posted
// into the journal entry of the kind's posting description), against the
// same heads, rows and entries written with raw prepared inserts, in one
// company database made for the run. The raw side writes every value the
// module leaves on the head, the rows and the entry (the entry rows'
// copies of their head, the confirmation's stamp, the entry's origin), and
// the run compares the last invoice of each side column by column, besides
// the sums of all.
//
// This round, four runs in turn with the tree it started from, 1,000 and
// then 10,000 at a slow hour (raw 0.40 ms): medians 2.02 / 2.20 ms an
// invoice against 2.29 / 2.40 ms, 5.0 / 5.5 times against 5.8 / 5.9. By
// callgrind, 100 invoices, not written through: 1.233 to 1.196 billion
// instructions (-3.0 %), the engine's 701 to 700 million, the program's own
// with Qt and the C library 412 to 381 million. Statements an invoice 34,
// commits as before. By a wall-clock profile the engine's calls (execute,
// fetch, commits, prepare) are 61 % of the module's loop: the engine alone
// takes about three times the raw side's whole invoice. Its cuts:
// - the machine's zone file named in TZ at the start, as the programs now
//   do: with TZ unset the C library asked the file system whether the zone
//   had changed at every local time worked out, eighteen times an invoice
//   (the same build with TZ set and unset in turn: 1.73 / 1.64 / 1.66
//   against 1.88 / 1.73 / 1.73 ms);
// - a settings file read from its last parse while it stays the same file,
//   and a missing one without an open: the form asked the company's file
//   for a preference with every row it priced;
// - the next document of a form binding its kept graph and statements
//   without walking them again (CreateLDok -4.2 %), a $ function's call
//   text read once (the formulas -14.5 %), the confirmation's savepoints,
//   procedure and posted entry head read kept prepared.
// Left: the confirmed document opened again after POST_L_DOK (read again
// in place it cost more, as it fetches every row, and a narrower read
// would keep codes unpadded), the entry head's update before POST_KANNE
// (one update with the numbering would save about 16 us of engine), each
// entry row's 19 index entries.
//
// The round before, in turn with the tree it started from, three runs of
// 1,000 and then 10,000 (load 1.4 to 2.6), the first five cuts below merged:
// medians 1.68 / 1.75 ms an invoice against 1.96 / 2.00 ms, raw 0.317 to
// 0.349 ms (the raw side's inserts sped up by the index keys below as
// well; 0.367 to 0.380 before): 4.9 / 5.1 times. With the row's key as
// well, three runs in turn at a slower hour: 1.94 / 1.97, 1.92 / 1.92 and
// 2.02 / 2.33 ms against 2.10 / 2.23, 2.19 / 2.42 and 2.44 / 2.28 ms
// before the round (raw 0.36 to 0.38 against 0.39 to 0.42 ms; 5.2 to 5.5
// / 5.3 to 6.4 times against 5.2 to 6.3 / 5.6 to 5.8). By callgrind, 100
// invoices, not written through: 1.445 to 1.233 billion instructions
// (-14.7 %), the engine's 780 to 701 million; statements an invoice 50 to
// 34, commits as before. Its cuts:
// - the row's key: a new row goes to its insert without asking for a key,
//   the rows' insert trigger keying it and numbering it by the key where
//   it brings no number, the insert taking both back (a form whose
//   formulas read the key or the number still asks first): 39 to 34
//   statements, 107 thousand instructions an invoice, rows_ms 0.483 to
//   0.463 ms (medians of six pairs);
// - the rows: the article read with its VAT rate and its sales price in one
//   statement, for the country, day and price question the module last
//   asked (the answer kept for that row's own questions alone), its main
//   supplier and sales-tax exemptions read at their first use, the
//   article reader's statements found by the shape of the question: rows
//   0.69 to 0.585 ms (medians of six pairs), 50 to 40 statements;
// - the new document: the head's, rows' and details' update statements
//   kept while their columns stay, the change counters brought by
//   UUS_L_DOK's own statement, the graph's grid-column answers and the
//   head's field rules kept for the next document: CreateLDok 329 to 306
//   million instructions, new_ms 0.70 to 0.64 ms;
// - the data layer: a statement describes its messages to an engine in
//   this process only when their layout is new to it, the rows a run
//   touched are asked for only when wanted, typed field reads convert in
//   place, a post takes what its statements give back straight into the
//   row, a query given its table statements again with the same fields
//   keeps them: the loop 1,445 to 1,350 million;
// - the database: the VAT rate picked from the article's own rates, the
//   posting's sub-account check from the entry's own rows (on a journal
//   of 10,000 rows on the account 1.36 million instructions to 26
//   thousand), the row's kind in the one read of the head its trigger
//   makes, and 16 indexes of a value most rows lack (the dimension
//   report's ten among them) ending with the row's own key, so that an
//   insert no longer walks the run of rows without one: -5 % of the loop
//   at 1,000 invoices;
// - the posted entry's head takes the posting's state, number and
//   correction mark by a statement of those three columns.
// Left: the head read again after POST_L_DOK with its rows and VAT rows
// (the rows take state and copies there; a narrower read was not equal:
// padded codes, the unit re-read from the article), the VAT rows'
// statement of a new head, the row's key by its own statement (the
// insert would have to return it and number the row itself), each
// entry row's 17 index entries, the cursors' output descriptions the
// engine reads again at each opening, field look-ups by name.
//
// The round before that, in turn with the tree it started from, four runs of
// 1,000 and then 10,000: medians 2.15 / 2.46 ms an invoice against 3.63 /
// 3.39 ms (raw 0.35 to 0.46 ms; 5.7 / 6.0 times against 8.9 / 8.0); by
// callgrind 2.101 to 1.445 billion instructions, statements 61 to 50. The
// paragraphs below give each of its cuts on its own.
//
// The new document's head as a program fills it (new_ms), this round: the
// bench holds TProgramFill over the head's three fields and its post, as
// the order runs, the e-invoice import and the demo's documents now hold
// it over theirs; the changes of a head without rows then wait and are
// worked out together at the head's post (or a read through the document's
// values, the first row's insert, any other change), where PART_ID,
// LAHTE_LADU and DOK_KUUP each walked the head's formulas and what reads
// them. Statements and commits an invoice as before (50; two
// commit-retainings and a commit). By callgrind, 100 invoices, not written
// through: the module's run 1.621 to 1.591 billion instructions (-1.8 %;
// the whole program 2.047 to 2.017), the head's walks (RecalcMarked) 318
// to 250 million. The two builds in turn, 1,000 invoices, six pairs at
// load 3.7 to 3.9: new_ms 0.762 / 0.719 / 0.741 / 0.721 / 0.970 / 1.034 ms
// before against 0.648 / 0.693 / 0.686 / 0.686 / 0.913 / 0.746 ms (medians
// 0.752 and 0.690, -8 %, after the faster in each pair), the invoice 2.445
// against 2.334 ms (medians). 1,000 and then 10,000 in one run (load 3.6):
// 1.91 / 2.02 ms an invoice (new 0.564 / 0.579 ms) against raw 0.360 /
// 0.372 ms, 5.3 / 5.4 times, flat; the build before just ahead (load 3.4)
// 2.41 / 2.19 ms (new 0.752 / 0.656) against 0.370 / 0.354 ms.
// Left in the step: the one walk at the post (0.26 million instructions),
// binding the form's graph and the first calculation of a new document,
// the VAT rows' statement at its opening; the reminders' fee invoice reads
// its head's currency between its changes and fills its head as before.
//
// Confirming and posting (post_ms), this round: the entry's head is posted
// before its rows are written, each row inserted once under the posted
// head with its state, copies and key taken in the same statement, where
// POST_KANNE wrote every row again after its insert and a statement asked
// for each row's key (the confirmation takes a refused entry back to its
// savepoint whole). Statements an invoice 61 to 58, commits as they were
// (two commit-retainings and a commit); by the statement trace, 1,000
// invoices, two runs of each build in turn: POST_KANNE 130 / 126 to 59 / 60
// us, the rows' three inserts 197 / 190 to 218 / 209 us, the keys' three
// 6.6 / 6.5 us to none, the entry's statements 330 to 273 us. By callgrind,
// 100 invoices, not written through: 2.526 to 2.449 billion instructions
// (-3.1 %), PostLDok 672 to 595 million (-11.4 %). 1,000 invoices, sixteen
// pairs in turn at load 3.0 to 4.9 (other builds and benches alongside):
// post_ms medians 1.12 before and 1.01 ms after (the invoice 3.20 and 3.01
// ms), after the faster in 13 pairs of 16, by 0.05 ms in the median pair;
// the six quietest pairs 0.87 to 1.14 ms before against 0.84 to 0.92 ms,
// after the faster in each. 1,000 and then 10,000 in
// one run: 3.03 / 3.06 ms an invoice (post 1.00 / 1.05 ms) against raw
// 0.402 / 0.407 ms, 7.5 / 7.5 times, flat (load 5.3); the build before right
// after (load 4.0): 3.50 / 3.55 ms (post 1.23 / 1.30 ms) against 0.391 /
// 0.455 ms. Left as it was: the head read again after POST_L_DOK, which
// opens its rows and the VAT rows' statement again (0.66 million
// instructions and some 60 us of statements an invoice): the rows take the
// confirmation's state and copies there, which a row group of the posting
// description and the window read, and a statement of the form may read
// them too.
//
// This round, the database's own work, the statements and commits an
// invoice as before (61 and 3): the period-lock triggers of the heads and
// rows ask for the lock date before they compare a column (a draft's head
// asks nothing), and a row's trigger reads the lock and the head once and
// calls the row's check only where a date lies on or before the lock; the
// confirmation looks for a confirmed stock count only where one is dated
// on or after the document (by a new index of the counts by date); the
// sales price asks for no price list for an article on none, and its two
// reads of the partner's special prices are one. By callgrind, 100
// invoices, not written through: 2.100 to 2.012 billion instructions
// (-4.2 %; 2.006 before the rows' triggers read the head themselves, which
// costs a company without a lock date 0.05 million an invoice and saves
// one with a lock date 0.42); on the tree whose entry's head is posted
// before its rows, 2.024 to 1.943 billion (-4.0 %). The server's side of an invoice replayed in
// isql: 7.42 to 6.53 million instructions without a lock date, 8.48 to
// 7.02 with one. The two schemas in turn, 1,000 invoices, three pairs at
// load 6.2 to 6.4: 3.39 / 3.02 / 2.86 ms before against 3.03 / 2.83 /
// 2.73 ms (medians 3.02 and 2.83; rows 1.14 and 1.07 ms, the confirmation
// and posting 1.04 and 0.94 ms, the new document 0.85 and 0.82 ms); the
// raw side, whose inserts meet the same triggers, 0.390 and 0.374 ms. Three
// pairs at load 4.2 to 4.7 with the first step alone: medians 3.04 and
// 2.85 ms. 1,000 and then 10,000 in one run (load 6.5): 2.73 / 3.13 ms
// against raw 0.383 / 0.382 ms, 7.1 / 8.2 times (the schema before in the
// next minutes, load 7.3: 3.05 / 3.56 ms against 0.522 / 0.408 ms).
// Left in the database: the entry's rows carry 19 indexes (the ten of the
// dimension report 31 thousand instructions each a row, 0.3 of a row's
// 0.6 million), the head's update of all its columns 0.25 million three
// times an invoice, the new document's number 0.36 million; the rows'
// designed-report trigger reads the head again for its kind (a writer
// that gives TEH_LIIK_KOOD spares it); and a trigger's own size costs each
// firing (the lock triggers' column lists 0.1 million an invoice where no
// lock date is set).
//
// The data layer's statements: the head of the document (three posts an
// invoice) and of its entry (one) are updated with the columns each edit
// changed (UpdateSql::ChangedOnly), where they wrote every column; a
// document row's insert names the columns the row gives a value and every
// column with a default (UpdateSql::GivenOnly, 31 of 64 here); each set
// of columns is a statement the query keeps, found by the columns it
// writes; and the entry rows' insert takes back 15 of the 38 columns it
// writes (the amounts, the CHAR type, the key, the state and the head's
// copies, which a row written under a posted head takes from it). Measured
// first on this bench's company, a record once a transaction: the head's
// update of all 103 columns 38-40 us, of the 13 totals 24 us, of one 22 us
// (its period-lock trigger 7 us of each); an entry row's insert 52-54 us
// with all it wrote returned, 46 us with five, 43 us naming only its
// non-null columns; a document row's insert of all 64 columns 30.6-31.8
// us, of the 31 given a value or a default 27.1-28.1 us. By callgrind, 100
// invoices, the module's part: 2.100 to 1.984 billion instructions (-5.5
// %), the posts' own 550 to 429 million (updates 171 to 108, inserts 379
// to 321; 1.975 and 312 while the entry rows took back only five). In
// turn with the build before (the entry rows taking back five), 1,000
// invoices, six pairs at load 2.7 to 3.8: 2.86 / 2.60 / 2.61 / 2.75 / 2.62 / 2.69 ms before
// against 2.50 / 2.50 / 2.62 / 2.92 / 2.77 / 2.49 ms (medians 2.65 and
// 2.56, -3.4 %; the new document 0.73 against 0.71 ms, the rows 1.03
// against 1.01, the post 0.89 against 0.85). The statements' trace, 200
// invoices, two runs of each: the three head updates 208-257 us before,
// 128-180 us after; the rows' five inserts, against the confirmation's
// procedure in the same run as a measure of the load, 1.17-1.36 times it
// before, 1.03 once they named their given columns. 1,000 and then 10,000
// in one run, two pairs in turn at load 1.4 to 2.4: 2.64 / 2.92 and 2.59 /
// 2.78 ms before against 2.75 / 2.62 and 2.50 / 2.53 ms, raw 0.37 ms
// (6.8 / 6.8 times in the quieter pair), flat.
// Statements and commits an invoice stay 61 and 3 (an attachment reads a
// table's defaults once, with two statements, before its first insert).
//
// This round, the program's own work outside the database, the statements
// and commits an invoice as they were (by the trace 50 and 3, both builds,
// the same statements): the form's statements with tags are
// bound by runs of plain text, not a character at a time (a new document's
// key misses the kept binding once an invoice, 0.3 million instructions);
// the rows' totals look their 18 columns up once for each set of fields
// (they were summed 17 times an invoice); a statement's text goes to its
// prepared form in runs, its parameters are compared only with names of
// their length, a function call's arguments are split on its one delimiter
// in place, a field's null test reads the value where it stands, and the
// article's reader makes no text for columns not asked for. By callgrind,
// 100 invoices, not written through: BM_ModulePost 1.621 to 1.562 billion
// instructions (-3.6 %), the whole run 2.046 to 1.982; outside Firebird
// 713 to 648 million (-9.0 %), Firebird's 1.334 as before (0.59 million
// fewer an invoice). The two builds in turn, 1,000 then 10,000 in one run,
// three pairs at load 3.9 to 6.6: before 2.52 / 2.24 / 2.25 and 2.37 /
// 2.04 / 2.23 ms, after 2.16 / 2.18 / 2.04 and 2.42 / 2.15 / 2.14 ms
// (medians 2.25 / 2.23 against 2.16 / 2.15 ms; raw 0.35 to 0.49 ms, the
// ratio 6.1 / 5.7 before and 5.6 / 6.1 after, the raw side as noisy).
// Left of the program's own: the data layer's per-field reads (cellValue's
// copy, the field-by-name hash, 30 million in all), the rows' update text
// made twice an invoice (12 million), the bind of each statement's
// parameters (14 million), the dependency graph's rebinding by name.
//
// The rows' step, this round: while a program fills the rows (TProgramFill), what the
// stored rows give the head (its 13 totals and the VAT rows' statement)
// waits for the filling's end, past each row's post, and the row totals
// for their next read; a new row's formulas wait for its post, which works
// them out once, where its article and its quantity each ran them all. An
// invoice runs the VAT rows' statement 3 times where it ran it 7 (61
// statements to 57; the commits unchanged, two commit-retainings and a
// commit), its rows' formulas 5 times where 10, and sums its rows once in
// the rows' step where it did three times a row. By callgrind, 100
// invoices, not written through: 2.525 billion instructions before, 2.304
// with the head waiting for the filling and the totals for their read,
// 2.264 with each row worked out once (-10.3 %). The two builds in turn,
// 1,000 invoices, three pairs at load 4.2 to 4.6: 2.380 / 2.389 / 2.887 ms
// against 2.728 / 2.953 / 2.974 ms before (medians 2.389 and 2.953, -19 %),
// rows 0.727 / 0.729 / 0.835 against 1.042 / 1.094 / 1.150 ms (medians
// 0.729 and 1.094, -33 %). 1,000 and then 10,000 in one run (load 3.2 to
// 3.6): 2.40 / 2.41 ms an invoice against raw 0.379 / 0.383 ms, 6.33 /
// 6.29 times, rows 0.734 / 0.733 ms, flat.
// Left in the rows' step: the row's formulas once (0.42 million
// instructions a row, half of it the price and VAT-rate procedures), the
// article's data (0.17 million, its select), the key and the insert.
//
// The new document's step, this round: UUS_L_DOK makes the head with
// the kind's flags, Intrastat kind, fixed reference number and base
// currency, so that the head is committed with its number as the insert
// stored it, without the update that wrote the kind before; where a save
// would add more than what the form's formulas made of the kind, the head
// is still written first. A new head's rows, stored VAT rows and
// extra-cost links, and a new entry's rows, open empty; a company without
// a default price list is asked for one once a document. Statements an
// invoice 61 to 57 (head updates 3 to 2, the rows' and the entry rows'
// selects and one HK_PAIS). By callgrind, 100 invoices, not written
// through: 2.100 to 2.034 billion instructions in the module's run
// (-3.2 %), CreateLDok 431 to 359 million (-17 %). The two builds in turn,
// 1,000 invoices, six pairs at load 3.0 to 4.7: the new document 0.80 /
// 1.04 / 1.06 / 0.82 / 0.95 / 0.93 ms before against 0.84 / 0.89 / 0.90 /
// 0.73 / 0.79 / 0.81 ms (medians 0.94 and 0.82), the invoice 3.23 against
// 3.10 ms (medians). 1,000 and then 10,000 in one run at load 3.1 to 3.7:
// 2.96 / 3.12 ms (new 0.80 / 0.82) against raw 0.398 / 0.383 ms, 7.4 /
// 8.1 times; the build before in the next minutes 3.19 / 3.26 ms (new
// 0.92 / 0.92) against 0.401 / 0.410 ms, 8.0 / 7.9 times.
// Left in the step: the head's select and UUS_L_DOK, the form's VAT rows'
// statement (its text may read more than the rows), binding the form's
// graph to the new head and its first calculation, the entry's UUS_KANNE
// and head, the generator's own save of the head.
//
// The round before: what a change of the row in hand gives the head (its 13
// totals and the VAT rows' statement) waits for the row's post where a
// program fills the document's rows (TProgramFill, as the order runs, the
// reminders' fee invoice, the e-invoice import, the stock count's
// documents, the window's import of rows and the demo's documents hold it,
// and this bench with them, where it set BatchMode before: 1,000 invoices,
// three pairs in turn at load 6.2 to 7.2, 10.77 / 7.98 / 8.87 ms with
// BatchMode against 8.88 / 8.41 / 8.25 ms, medians 8.87 and 8.41, rows
// 3.86 and 3.63 ms; 1,000 and 10,000 in one run at load 6.6 to 12.7,
// 9.21 / 9.50 ms against raw 1.08 / 0.97 ms),
// so the article's and the quantity's changes no longer work out the head
// twice before the post does; a read through the document's values works
// it out first. The next
// document of the form keeps the form's graph, bound again to the fields of
// its opening, where every document built its nodes, hooks and edges anew.
// By callgrind, 100 invoices, not written through: 2.484 to 2.372 billion
// instructions with the head waiting, 2.300 with the graph kept (-7.4 %).
// The two builds in turn, 1,000 invoices, four pairs at load 7.0 to 8.8:
// 7.17 / 7.76 / 9.74 / 8.16 ms before against 7.43 / 7.45 / 8.15 / 7.12 ms
// (medians 7.96 and 7.44; rows 3.45 and 3.24 ms, the new document 2.26
// and 1.99 ms). 1,000 and then 10,000 in one run (load 8 to 13): 7.18 /
// 6.73 ms against raw 0.625 / 0.619 ms, 11.5 / 10.9 times, flat; the build
// before in the same minutes 7.55 / 8.28 against 0.654 / 0.651 ms.
// Left: the row's own formulas twice (its article's walk and its
// quantity's), whose price function is 6 % of the invoice, and the module's
// comparison of the head with its kept totals before each walk (2.8 %).
//
// The round before: the dependency order of a list of the form's nodes and
// whether a row's column reads a change back through the head are kept
// with the form's graph by the nodes' places, so the next document of the
// form asks them no more (the sort ran 39 times an invoice, each asking
// every pair of its nodes; the read-back 240 times); a source gained since,
// or another form's graph, takes the graph's knowledge away. A grid's
// statement is joined once for its lines. By callgrind, 100 invoices, not
// written through: 2.599 to 2.526 billion instructions with the sorts kept,
// 2.498 with the read-backs (-3.9 %), 2.485 with a document's values found
// by name through an index of the nodes (-4.4 % in all). The two builds
// in turn, 1,000 invoices, with the index at load 2.7 to 2.9: 6.55 / 6.56
// ms before against 6.16 / 6.22 ms (rows 2.89 / 2.86 against 2.70 / 2.69
// ms, -5.5 %); without it at load 4.3 to 4.9, 6.39 / 6.22 against 6.17 /
// 5.92 ms, and at load 10.5 to 11.8, 8.72 / 7.26 / 7.14 against 7.11 /
// 7.42 / 6.43 ms (medians 7.26 and 7.11). Without the index, 1,000 and
// then 10,000 in one run (load 3.7): module 6.27 / 6.26 ms (rows 2.77 /
// 2.72 ms), raw 0.638 / 0.654 ms: 9.8 / 9.6 times, flat.
// Left as it was: building the next document's graph (4.3 % of the
// invoice; its nodes, the hooks on the datasets and the edges from the
// graph's memo), and the propagation, whose share stays near 30 %.
//
// The round before: the form's formulas are read once and kept by their texts
// (the evaluator walks what it read, asking its callbacks the same
// questions and raising the same errors as a reading of the text; a text
// that cannot be read whole is read each time), and the head's calculated
// fields (the partner's, currency's and state's names, the due date) are
// worked out when next read, where the rows' totals worked them out at
// each total they set the head: 90 runs an invoice, now a few.
// By callgrind, 100 invoices, not written through: 3.37 billion
// instructions, 3.21 with the formulas kept, 3.13 with the names waiting
// (the invoices' own 2.95 to 2.70 billion, -8.3 %); the evaluator's own
// reading was 4 % of the invoice, the names 2.9 %.
// Measured against the build before, not written through, 1,000 invoices,
// three pairs in turn at load average 6.9 to 8.5: module 6.64 / 6.81 /
// 7.21 ms (rows 2.90 / 3.00 / 3.15 ms), before 7.11 / 7.12 / 8.22 ms
// (rows 3.21 / 3.24 / 3.70 ms): medians 6.81 against 7.12 ms, rows 3.00
// against 3.24 ms. 1,000 and then 10,000 in one run (load 6.7 to 6.9):
// module 7.31 / 7.04 ms (rows 3.14 / 3.01 ms), raw 0.667 / 0.675 ms: 11.0 /
// 10.4 times. Written through, 1,000 and then 3,000 (load 6.5 to 7.0):
// module 25.8 / 16.2 ms (processor 11.1 / 9.7 ms), raw 5.99 / 5.37 ms:
// 4.3 / 3.0 times, the disk slow in the first thousand (the new
// document's step 8.5 ms, 4.3 at 3,000); the build before in the next
// minutes (load 4.3 to 4.7) 11.6 / 13.3 ms (processor 8.25 / 8.97 ms),
// raw 5.16 / 5.33 ms. 1,000 written through, the two in turn right after
// (load 4.9 to 5.3): 11.97 ms (processor 8.19, rows 3.13 ms) against 12.43
// ms (processor 8.73, rows 3.48 ms), raw 5.53 and 4.17 ms.
// What is left, by callgrind (share of the invoice): a row change's
// propagation 29 %, of which the rows' calculation 13 % and the VAT rows'
// statement opened again 9 times an invoice 5.6 %; the row's post
// propagates to the head a third time (5.2 %), after its article and its
// quantity did, and the head's formulas run 255 times an invoice (5.2 %).
// Within three times the raw inserts needs the row worked out once where
// its article and quantity follow each other, which moves the head's
// totals with it: that waits for a read of the row's or the head's
// figures (the row's post, the window's paint, a generator's read), and
// reaches into the dependency engine's propagation. The preference
// UsesListPrice reads from the company's settings file costs 0.12 % of
// the invoice (4.2 million instructions in 100) and was left as it is, a
// change of it still taking effect at the next row.
//
// The round before: a row typed into keeps its formulas' values in its edit
// and is written once, by its own post, where it was inserted when its
// article was set and updated when its quantity was (a company that
// commits every change still writes it at each); the totals count the row
// in hand as it stands, and the head's totals wait with it. An invoice's
// row writes went from 10 (5 inserts, 5 updates) to 5 inserts.
// Measured against the build before, not written through, in turn on a
// machine shared with seven other builds (load average 10 to 22):
//   1,000 invoices, three runs each in turn at load 6 to 11: module
//   10.57 / 9.82 / 9.19 ms (rows 4.83 / 4.45 / 4.18 ms), before 11.10 /
//   10.90 / 10.47 ms (rows 5.47 / 5.42 / 5.16 ms): 10 % of the invoice,
//   18 % of its rows' step;
//   1,000 and then 10,000 in one run: module 8.78 / 9.48 ms (rows 3.93 /
//   4.19 ms), raw 0.753 / 0.881 ms: 11.7 / 10.8 times;
//   by callgrind (100 invoices, one run each): 3.06 to 2.94 billion
//   instructions (-3.9 %), the rows' step 281 to 258 ms of 539 to 507.
// What is left, by callgrind: the form's formulas 27 % of the invoice, two
// thirds of that the evaluator reading each formula's text again at every
// calculation (EvalFormulaValue 18 %), so that a row's article and its
// quantity each recalculate its formulas from their texts; the statements
// 39 %, PostLDok 25 %, the new document 22 %. Within three times the raw
// inserts needs the formulas read into a form that is evaluated without
// parsing, and one calculation of the row where its article and quantity
// follow each other (the window then showing the row's figures before its
// post through its own paint).
//
// The round before: the totals a change of the rows gives the head wait for
// the head's next save (the confirmation's, or the next row's after a typed
// change of the head; at once where every change is committed), where the
// head was written whole after every row: an invoice's head updates went
// from 8 to 4 (the new document's two, the generator's own, the
// confirmation's), and a cancel of the head's typed changes writes the
// totals it kept. The raw side's second bench now says both times and
// their ratio (module_ms, raw_ms, ratio, last_ratio). Measured with the
// build before in the same hour, not written through, 1,000 and then
// 10,000 invoices, two runs of each build in turn (load average 7 to 15):
//   module 7.05 / 7.56 and 7.03 / 7.29 ms an invoice (rows 3.46 / 3.62 and
//   3.46 / 3.54 ms), before 7.48 / 7.95 and 7.97 / 7.51 ms (rows 3.97 /
//   4.13 and 4.24 / 3.99 ms); raw 0.685 / 0.683 and 0.691 / 0.690 ms:
//   10.3 / 11.1 and 10.2 / 10.6 times, before 10.7 / 11.4 and 11.6 / 11.1.
// Written through, 1,000 and then 3,000, the disk shared with other work
// (the raw side's invoice took 3.9 to 18 ms between runs): module 12.4 /
// 14.4 ms against raw 3.87 / 5.32 ms (3.2 / 2.7 times; in the run before,
// under a storm of writes, 20.5 / 19.6 against 15.4 / 18.5 ms), before
// 14.6 / 13.4 against 4.87 / 5.17 ms (3.0 / 2.6 times); the module's
// processor time an invoice 8.46 / 8.73 ms, before 8.79 / 9.03.
// Tried and left: writing the new document's head once, after its entry and
// formulas, rather than also before its entry: one update less, but the
// new head's commit then took the entry's draft along and, written
// through, the new document's step grew from 3.0 to 4.1 ms, so the head is
// still committed with its kind before the entry is made.
// What is left, by the statements (300 invoices, not written through): the
// head's 4 updates, the rows' 5 inserts and 5 updates (each row is inserted
// when its article is set and updated when its quantity is), the VAT rows'
// sums 14 (one after each write of a row), the prices 10, POST_L_DOK (0.34
// ms: its row updates meet the period-lock trigger twice a row), the
// entry's rows and POST_KANNE, six commits; about 3.4 ms of the engine's in
// all. The module's own work is the other half, by perf (call stacks,
// share of the invoice): a row change's propagation through the form 41 %
// (its formulas 19 %, half of that the price and VAT-rate procedures; the
// rows' and the head's posts 20 %), opening the new document 6 %, the
// entry's making and posting 8 %, the VAT rows' statement 6 %. Within three
// times the raw inserts not written through needs each row written once
// (the article's formulas and the quantity's in one post, one propagation
// where there are two) and the row's formulas worked out with fewer field
// changes, each of which runs the propagation; the first changes what a
// generator and the window see between the two fields.
//
// The round before: a row whose formulas read only the row itself is worked out
// in its edit and written once, where the grid's calculation wrote it first
// and then again with its formulas' values: a new row is inserted once when
// its article is set (insert and update before), and the quantity's change
// is one update (two before). The invoice's row writes went from 20 (5
// inserts, 15 updates) to 10 (5 inserts, 5 updates). Measured not written
// through, 1,000 invoices, the two builds in turn twice (one step each):
//   stored rows:  invoice 8.23 / 8.03 -> 7.84 / 7.99 ms, rows 4.71 / 4.64
//                 -> 4.34 / 4.40 ms;
//   new rows:     invoice 7.71 / 7.74 -> 7.30 / 7.40 ms, rows 4.32 / 4.33
//                 -> 3.98 / 3.98 ms.
// About 10 % of the invoice in all (8.1 to 7.35 ms at a quiet moment). One
// run afterwards on a machine busy with other builds, 1,000 and then
// 10,000 invoices: not written through, module 8.75 / 7.95 ms (last 8.85 /
// 7.78), raw 0.689 / 0.684 ms: 12.7 / 11.6 times; written through (1,000
// and 3,000), module 13.2 / 11.9 ms, raw 3.63 / 3.98 ms: 3.6 / 3.0 times
// (last 3.3 / 2.8).
// What is left, timed per statement (300 invoices, not written through),
// an invoice's engine time about 3.9 ms of 7.4: the head's 8 updates 0.78
// ms (one after each row, for its totals, the rest from the new document
// and its posting), the rows' 5 inserts 0.62 and 5 updates 0.43, POST_L_DOK
// 0.37, the entry's 3 rows 0.31, POST_KANNE 0.28, the VAT rows' sums (14
// selects) 0.25, the prices (10, the price asked again once the quantity is
// known) 0.12, six commits 0.34; the rest is the module's own work, spread
// thin (no function above 2 % by perf). The new document's number
// (UUS_L_DOK, which steps the type's row of DOK_NUMERDAJA through
// MAKE_DOK_ID and commits) took 22 to 26 us a document in every step of
// 500 across 3,300 documents in one run: the counter row's versions do not
// pile up, as the new document's transaction is committed outright.
//
// The run's database is written through at each commit, as a company's is
// (the tests' templates are not, and `make bench` made it from them, so
// that runs through it measured the processor's work alone until the
// bench set it). Both ways, 1,000 invoices and then 10,000 more, mean and
// last tenth, with field look-ups by a name given as its key made without
// copies of it:
//   written through:     module 19.5 / 20.7 ms (last 19.7 / 19.1), raw
//                        7.8 / 6.8 ms: module 2.5 / 3.0 times (last 2.5 /
//                        3.1)
//   not written through: module 9.6 / 10.5 ms (last 9.8 / 11.4), raw
//                        1.07 / 0.88 ms (last 0.79 / 0.77): module 8.9 /
//                        11.9 times (last 12.5 / 14.8); the module again
//                        10.7 / 10.4 ms (last 10.0 / 10.2)
// and then with a set reopened on the same columns taking its fields back
// and a formula's tokens kept in one text (an hour later, the machine
// slower: the raw side too):
//   written through:     module 19.1 / 19.6 ms (last 20.0 / 18.9), raw
//                        7.1 / 7.4 ms: 2.7 / 2.7 times (last 2.9 / 2.2)
//   not written through: module 11.5 / 11.4 ms (last 11.5 / 9.8), raw
//                        0.83 / 0.80 ms: 13.9 / 14.2 times
// The two builds side by side, not written through, 1,000 invoices three
// times each in turn: 10.74 / 10.16, 10.40 / 9.86, 9.92 / 9.37 ms (5 %
// less; by callgrind, 150 invoices, 6.40 against 5.99 billion
// instructions, and 6.71 before the look-ups: 10.7 % less in all).
// With a column's repeated texts decoded once, written through, two runs
// (1,000 invoices and then 10,000 more; mean, last tenth):
//   module 17.6 / 20.1 ms (last 17.2 / 19.0), raw 6.25 / 6.35 ms: 2.81 /
//   3.16 times (last 2.62 / 3.13);
//   module 16.2 / 17.5 ms (last 16.5 / 18.3), raw 5.81 / 6.50 ms: 2.79 /
//   2.69 times (last 3.01 / 3.08).
// In those the module's processor time was 12.6 and 11.1 ms an invoice
// at 1,000; its posting step grew 7.0 to 9.0 and 6.6 to 7.8 ms between
// the sizes, the pages its commit writes (below) rising over the first
// 2,000.
// Then with a post's parameters bound once a statement and a number that
// fits its field's scale kept without the decimal text (callgrind, 150
// invoices not written through: 6.03 billion instructions before these
// and the texts, 5.45 after), quiet, one run each way:
//   written through:     module 16.4 / 19.6 ms (last 18.6 / 17.8), raw
//                        7.26 / 6.63 ms: 2.26 / 2.96 times (last 2.56 /
//                        2.72)
//   not written through: module 8.53 / 8.66 ms (last 8.46 / 9.05), raw
//                        0.785 / 0.797 ms: 10.9 / 10.9 times
// Later, with a formula's names collected in place instead of a character
// at a time, the base document's name compared in place and a field named
// as its key looked up before the name is checked (callgrind, 150
// invoices: 5.45 billion instructions before, 5.18 after), one run each
// way on a machine slower than at the runs above (the raw side 0.97
// against 0.79 ms):
//   written through:     module 16.4 / 19.1 ms (last 16.8 / 20.4), raw
//                        8.52 / 8.11 ms: 1.92 / 2.36 times (last 1.92 /
//                        2.60)
//   not written through: module 9.73 / 9.44 ms (last 9.40 / 9.88), raw
//                        0.97 / 0.97 ms: 10.0 / 9.7 times
// Not written through the invoice costs the same at both sizes; written
// through, the first thousand's mean holds the invoices whose commits
// write fewer pages (below), and the last tenths are level.
// So the module is within three times the raw inserts only where commits
// wait for the disk; of the processor's work it did twelve times the raw
// side's and more, and eleven after the last changes. Where that goes, not
// written through (timed per statement, 1,000 invoices): the invoice's 32
// writes are a third of it (the rows' 15 updates 75 us each, their 5 inserts
// 150 us, the head's 8 updates 108 us, the entry's 3 rows 141 us and its
// head's update), each of every column and answered by the period-lock
// trigger; an update of the changed columns alone cost the same, so what
// counts is the number of statements, which the grid's calculation sets (a
// row stored after its article and again after its quantity, each time
// before and after its formulas, and the head after each row). The formulas
// are a sixth, half of it their price and VAT-rate functions (a procedure
// call each).
//
// Measured before (RelWithDebInfo, embedded engine, written through), 1,000
// invoices and then 10,000 more in the same database; "last" is the mean of
// the last tenth of each run, the thousandth and the ten-thousandth invoice
// where the mean also holds the first:
//   module  1,000: 30.6 ms an invoice, last 31.1 (new 8.1, rows 10.6,
//                  post 11.9)
//   module 10,000: 28.0 ms an invoice, last 27.6 (new 6.8, rows 8.7,
//                  post 12.5)
//   raw     1,000:  9.5 ms, last 11.0: module 3.2 times, last 2.8
//   raw    10,000:  9.8 ms, last 10.4: module 2.9 times, last 2.7
// This machine's speed drifts by a third within a run (the same 1,000
// invoices took 13.7 s of processor time in one run and 22.2 s in this
// one), so the sizes' times are within noise of each other; what the
// engine writes is not, and it is flat at volume. The pages an invoice's
// commits write, counted per commit (/proc/self/io), 4,000 invoices in
// steps of 500: the commit of the entry, which writes the rows, the head,
// the confirmation and the entry, 40.6, 55.5, 68.2, then 71.7 at every
// step from 2,000 to 4,000; the new head 9.1, the kind's values 3, closing
// the one before 1, the confirmation and the subledger rows none (they
// commit nothing new), all flat. The raw side's one commit writes 43 early
// and 59.8 late. What rises over the first 2,000 is the indexes growing
// past a page each: the entries one invoice adds spread over more pages
// (by the written pages' headers, late: L_DOK_READ's (ART_ID, DOK_KUUP)
// and (ART_ID, SN_NUM) five pages each for the five articles, KANDE_READ's
// four account indexes three each for the three accounts, both sides).
// The module wrote two pages where the raw side writes one in the eleven
// indexes of KANDE_READ that end in the entry's date: an entry's new row
// was stored without the date and the posting gave it the date, which
// moved the row in each of those indexes and left its first entry there
// for the garbage collector. A new row now takes its head's date as it is
// added, and the entry's commit writes 60.8 pages at the plateau (-11).
// Left: KANDE_HEAD's five indexes of the number, type and date take two
// pages each, the entry being made as a draft and numbered at posting.
// Beside the pages, the sides differ in processor time: sampled over 100
// invoices (perf, call stacks), the module's invoice took 12 ms of it, 40 %
// in the engine, about half in the document's formulas, datasets and field
// conversions (no single function above 5 %: name lookups of fields 0.6 ms,
// the VAT rows' sums opened again 0.6 ms, the commits 0.9 ms), where the
// raw invoice takes about 3 ms; on a disk with quick commits the ratio
// follows that, above three.
//
// The round before (1,000 invoices and then 10,000 more, that build and
// the one before it run side by side; a commit waited for the disk 2.4 ms
// on average that day):
//   module  1,000: 21.9 ms an invoice (new 5.8, rows 6.8, post 9.4),
//                  before 22.2 (new 5.8, rows 6.8, post 9.6)
//   module 10,000: 25.3 ms an invoice (new 5.8, rows 7.0, post 12.5),
//                  before 27.9 (new 7.9, rows 7.2, post 12.8)
//   raw     1,000:  9.5 ms an invoice, module 2.3 times
//   raw    10,000: 11.0 ms an invoice, module 2.3 times
// The module's invoice grows 15 % from the first size to the second (before
// 26 %), the raw one 17 %. A second run of this build gave 25.3 and 24.4
// ms against raw 8.2 and 7.5 ms (3.1 and 3.3 times): the raw side's time
// follows the disk more than the module's does.
// What grew with the run: the session kept two transactions that may write
// open from the company's opening, the base data's (opened by the lookup
// counters, the documents' lookups of warehouses, terms, price lists and
// agents, the payment-term and VAT-rate caches and the currency names) and
// the setup parameters' (every read of a parameter started it and left it
// open). The engine then collected no record version the run left behind
// (MON$DATABASE: the oldest active transaction stayed at the opening), and
// every commit and statement went through more of them. Those lookups and
// caches now read in a read-only transaction (trLookups), which the engine
// counts as committed from its start, and a parameter read ends the
// transaction it started: the new document's step no longer grows at all.
// Per statement (time in the engine, 1,000 against 10,000), nothing grows;
// the six commits an invoice are about 15 of its 25 ms:
//   rows' updates (15)        1.08  1.04 ms   head updates (8)    0.94  0.85
//   rows' inserts (5)         0.88  0.85      POST_KANNE          0.46  0.49
//   entry rows (3)            0.43  0.45      POST_L_DOK          0.45  0.43
//   VAT rows' sums (14)       0.40  0.37      prices (10)         0.15  0.15
//
// The round before: the module 27.0 and 34.8 ms where the raw invoice cost
// 12.4 and 14.0 ms (2.2 and 2.5 times); 54.2 to 43.2 million instructions an
// invoice, about 166 statements to about 93:
// - the rows are no longer read again after every post of the head (which
//   a change of a row makes, for the head's totals): the rows' insert now
//   returns what the insert trigger set, an article set by code brings its
//   unit, and nothing else writes the rows meanwhile. Before, the rows'
//   updates after the insert wrote back the trigger's row number
//   (L_DOK_REA_NUM) and kind (TEH_LIIK_KOOD) as empty, which the comparison
//   below now checks;
// - the VAT rows a form's statement sums are read again only when the
//   head, a row or an extra cost was stored since, or the statement's
//   values changed: a change of the head reached them through the rows'
//   columns even on a document without rows (19 selects an invoice, now
//   14); one whose statement reads the stored head follows the head's posts;
// - an entry's head and rows come back with the statement that writes them
//   (RETURNING) in place of a savepoint, the statement and a select after
//   it: 12 statements an invoice, and every posting of the other programs;
// - the rate of a VAT id is read once for a document version, the default
//   delivery term and the default price list of a day once for an entry or
//   document ($DEF_TARNE_T and $DEF_HK were read on every row);
// - the company now keeps its base currency, as every company does: its
//   name was asked of the database 20 times an invoice (an unknown currency
//   is asked again, by design).
// What is left, measured, and why it stays:
// - a commit waits for the disk, and the module commits six times (closing
//   the one before, the new head, the head with its kind's values, the
//   entry, the confirmation, the subledger rows); leaving out the four
//   commit-retainings moved their writes to the next commit and saved 1.4
//   ms an invoice of 20, so the steps keep their own commits;
// - each row is written four times (inserted when its article is set,
//   updated once its formulas have run, updated with the quantity before
//   they run again, updated after them): the first update of the quantity
//   keeps what was typed when a formula then fails;
// - a change of a row posts the head with its totals (8 updates an invoice)
//   and the price is asked again once the quantity is known.
//
// The round before (21.0 and 20.1 ms where a commit was quick, 12.9 and
// 12.4 times the raw side; 73.1 to 54.2 million instructions) took out work
// of the module around the same statements: the dependency engine's grid
// test by class name for every pair of nodes, a marked column checked
// against every node of the document, SQL formulas bound again with the
// same values, every document tokenizing its form and searching it for
// cycles, column names compared one by one at every opening, and the rows'
// statements made again at every opening.
// The round before that (22.0 and 24.3 ms on a quiet machine, 11.2 and 16.2
// times the raw side) had taken the rows from 18.7 to 12.7 ms by executing
// every row's statements rather than preparing them again:
// - the article's data, SELECT ... FROM ARTIKKEL WHERE ART_ID = :ART_ID
//   PLAN (ARTIKKEL INDEX (PK_ARTIKKEL)), its main supplier PLAN
//   (ART_HANKIJAD INDEX (FK_ART_HANKIJAD_ART)) and sales-tax exemptions
//   PLAN (ART_MM_VABAST INDEX (FK_ART_MM_VABAST_ART)), kept prepared by the
//   finder, one statement per text;
// - the article's VAT rate, SELECT KM_ID FROM GET_ART_KM_MAAR(:ART_ID,
//   :RIIGI_KOOD, :KUUP) PLAN (GET_ART_KM_MAAR NATURAL), bound instead of a
//   text with the article and the date in it;
// - the row's key, SELECT GEN_ID(L_DOK_READ_ID, 1) FROM RDB$DATABASE PLAN
//   (RDB$DATABASE NATURAL), kept prepared by the module.
// Commits: an invoice commits six times (closing the one before, the new
// head, the head with its kind's values, the entry, the confirmation, the
// subledger rows) where the raw side commits once. Joining the entry's commit and the
// subledger rows' into the confirmation's, and the new head's commit with
// the opening's start, saved nothing measurable: the engine writes 55 pages
// an invoice either way (43 on the raw side, perf stat of pwrite64 at 20
// and 120 invoices), and 300 invoices took 35.5 ms each both ways, so the
// steps keep their own commits and what a failed step leaves is unchanged.
// Before, the invoice cost 146 ms at 10,000 (68 times the raw one), and what
// it read grew with the heads already there:
// - the new document's number read every head of its type:
//   SELECT MAX(H.DOK_NR) FROM L_DOK_HEAD H WHERE H.DOK_TYYP_KOOD = :T
//   PLAN (H INDEX (L_DOK_HEAD_DOK_NR)); now
//   SELECT FIRST 1 H.DOK_NR ... ORDER BY H.DOK_TYYP_KOOD DESC, H.DOK_NR DESC
//   PLAN (H ORDER L_DOK_HEAD_DOK_NR_DESC), one key;
// - confirming freed the documents the version had merged by reading all heads:
//   UPDATE L_DOK_HEAD S SET S.KOONDAV_DOK = NULL WHERE S.KOONDAV_DOK = :HEAD_ID
//   AND NOT EXISTS (...) PLAN (S NATURAL); now PLAN (S INDEX (L_DOK_HEAD_KOONDAV)).
// Per invoice the module now reads the same records at the 30th and the
// 3,000th (MON$RECORD_STATS by table). The statements of the path that read
// more than the document's own rows and lookups by key, none of which grows
// with the documents:
// - the journal number, SELECT FIRST 1 H.DOK_NR FROM KANDE_HEAD H WHERE
//   H.DOK_TYYP = :T ... ORDER BY H.DOK_TYYP DESC, H.DOK_NR DESC
//   PLAN (H ORDER KANDE_HEAD_DOK_NR_DESC);
// - the article's VAT rate (GET_ART_KM_MAAR, once a row) PLAN SORT (JOIN
//   (KM NATURAL, AKM INDEX (ART_KM_MAARAD_KOOD, FK_ART_KM_MAARAD_ART))): all
//   the rates, and the index keys of the articles taxed at the rate;
// - the stock-count check of confirming (L_DOK_INVENTUURIS) PLAN (I INDEX
//   (FK_INV_PAIS_LADU)): the warehouse's stock counts.
// A rise left between the sizes (new 6.7 against 5.4 ms) reads no more
// records; most likely the engine's pages: the file ends at 63 MB, past
// the page cache the engine keeps by default.
//
// This round, the new document's and the posting's statements, counted
// and timed one by one (300 invoices, not written through; 46 % of the
// invoice was the engine's). Of the six commits an invoice two committed
// nothing new: the entry's posting committed, the confirmation committed
// after it, and the subledger rows' commit followed that also where the
// company keeps no subledger rows. The entry now waits for the
// confirmation's commit and the subledger rows commit where they are
// written: four commits. The form's VAT rows' statement ran 10 times an
// invoice, three of them after saves of the head that it does not read
// (the new document's two, the generator's own): a statement that does
// not name L_DOK_HEAD now follows the writes of the rows, extra costs and
// stored VAT rows alone, 7 an invoice (the new document's opening, one
// after each stored row, the confirmation's refresh of the head).
// Confirming made the head valid before its rows, so that each row's lock
// check read the head twice and checked a date three times; the rows now
// become valid first, and a row's lock check reads nothing more where the
// warehouse has no lock date (POST_L_DOK's engine time 0.54 of the rows'
// five inserts before, 0.42 after). By callgrind (100 invoices) 2.946
// billion instructions before, 2.946 after the commits (their time is the
// kernel's writes), 2.930 after the VAT rows, 2.870 after the confirmation
// (-2.6 %). Measured against the build before, one after the other:
//   not written through, 1,000 invoices, three runs each in turn (load
//   4.9 to 5.4): before 6.91 / 7.02 / 6.99 ms, after 7.02 / 6.84 / 6.81 ms
//   (posting 1.77 against 1.74 ms, medians), raw 0.59 to 0.61 ms: 11.6
//   against 11.5 times;
//   1,000 and then 10,000 in one run each (load 7 to 10): before 8.47 /
//   8.28 ms, after 7.80 / 8.36 ms, raw 0.62 to 0.65 ms: 13.6 / 13.2
//   against 12.0 / 13.2 times;
//   written through, 1,000, two runs each in turn (load 7 to 10, the raw
//   side 7.8 to 9.0 ms): before 21.7 / 21.6 ms (posting 9.15 / 9.15),
//   after 24.0 (with a build beside it) / 18.1 ms (posting 10.7 / 7.9).
// What is left of the statements an invoice: the head's four full updates,
// each through the closed-record trigger's comparison of every column;
// the rows' five inserts; POST_L_DOK; the entry's three rows, its head and
// POST_KANNE; ten prices (the article's and then the quantity's, which one
// statement would give only if ART_MYYGI_HIND said whether its price
// depends on the quantity); the rows read twice and the head twice (each
// opening and the confirmation's refresh). Half of the invoice is still
// the module's own work: the form's formulas, building the new document's
// dependency graph again (3 %) and the entry's making from its description.
//
// This round, the statements counted again one by one (200 invoices, not
// written through): 67 and 4 commits an invoice, now 61 and 3. The price
// was asked ten times, once when a row's article was set and once when its
// quantity was; ART_MYYGI_HIND now also says (KOGUSEST) whether the
// partner has a special price of the article that another quantity may
// change, and where it has none the second asking is answered from the
// first: five. The new document wrote its head after its formulas and the
// generator then wrote it again with its own fields; what the formulas and
// the entry's link gave it now waits for the next save, as the rows'
// totals wait, and a cancel writes it: three head updates. The new head's
// number was committed on its own before the head was committed with its
// kind's values; the two are now one commit, and a new document whose head
// cannot be written leaves nothing behind. The rows' insert took back every
// column it wrote; it now takes back the nine its triggers set. By
// callgrind, 100 invoices: 2.484 billion instructions, 2.378 with the head
// and the prices (the price function 168 to 96 million, the new document's
// step 552 to 507), 2.364 with the commit, 2.296 with the rows' insert
// (-7.6 %). The code before and after one after the other, 1,000 invoices:
// at load 5.5 to 5.8, before the rows' insert, 6.77 / 6.93 / 6.80 against
// 6.70 / 6.64 / 6.73 ms; at load 8.1 to 8.6, all of it, 8.45 / 9.65 / 8.19
// against 7.46 / 7.32 / 7.78 ms (medians 8.45 and 7.46), the raw side 0.65
// to 0.90 ms.
// What is left of the statements: the head's three updates (the kind's,
// the generator's, the confirmation's) and the rows' five inserts, each
// through the closed-record and lock triggers; the confirmation's refresh
// of the head, which opens the rows and the VAT rows again (4 % of the
// invoice by callgrind; a refresh of the head alone would leave the rows'
// copies of the head as they were before POST_L_DOK wrote them); the VAT
// rows' statement 7 times; the entry's rows, whose insert still takes back
// every column; a key statement a row (GEN_ID) and one an entry row.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "common/docdesc/builtinforms.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/kanneprogram.h"
#include "common/masterdata/ladumaindata.h"
#include "common/printdata/descprovider.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/installation.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/docrouter.h"

#include <QBuffer>
#include <QDate>
#include <QElapsedTimer>
#include <QSet>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

constexpr int kRows = 5;
constexpr double kKmMaar = 22;

// The articles the rows sell, one per row, with their base prices, which the
// price lists give a partner without a price list of its own. Multiples of
// 50 cents keep the 22% tax in whole cents, so that the entry balances
// without a rounding row.
struct Article {
    const char *id;
    double price;
};
constexpr std::array<Article, kRows> kArticles { {
    { "LAUD", 12.50 },
    { "KRUVI", 0.50 },
    { "POST", 7.00 },
    { "LIIST", 3.50 },
    { "PLAAT", 24.00 },
} };

double Kogus(int invoice, int row)
{
    return 1 + (invoice + row) % 7;
}
double Cents(double v)
{
    return std::round(v * 100) / 100;
}

void SetFormula(TDocFormDesc &form, const char *field, const QString &formula)
{
    if (TFormControlDesc *c = form.FindControl(QLatin1String(field))) c->CalcFormula = formula;
}

// The built-in sales form as a sales kind uses it: the head's totals worked
// out from the rows, the rows priced from the articles' sales prices and
// taxed at the article's rate in the warehouse's country. It expects a
// receipt and moves stock out; no rounding row.
QByteArray SalesForm()
{
    LDokForm f;
    f.MakeDefault(kWarehouseFormSales);
    f.MuudabLadu = true;
    f.MuudabBronni = false;
    f.TahabLaekumist = true;
    f.TahabTasumist = false;
    f.Ymarda = false;
    SetFormula(f, "KAUBAD_KOKKU_VAL", QStringLiteral("SUM_KAUBAD_KOKKU_VAL"));
    SetFormula(f, "SOETUSE_LISAKULUD_VAL", QStringLiteral("SUM_SOETUSE_LISAKULUD_VAL"));
    SetFormula(f, "MUUD_LISAKULUD_VAL", QStringLiteral("SUM_MUUD_LISAKULUD_VAL"));
    SetFormula(f, "KOKKU_KM_TA_VAL",
        QStringLiteral("KAUBAD_KOKKU_VAL + SOETUSE_LISAKULUD_VAL + MUUD_LISAKULUD_VAL"));
    SetFormula(f, "KAIBEMAKS_VAL", QStringLiteral("ROUNDCENT(SUM_KM_VAL)"));
    SetFormula(f, "KOIK_KOKKU_VAL", QStringLiteral("KOKKU_KM_TA_VAL + KAIBEMAKS_VAL"));
    for (const char *total : { "KAUBAD_KOKKU", "KOKKU_KM_TA", "KAIBEMAKS", "KOIK_KOKKU" })
        SetFormula(f, total, QLatin1String(total) + QStringLiteral("_VAL * VAL_KURSS"));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    f.SaveToStream(buffer);
    return buffer.data();
}

// Receivable = taxable + VAT on 1200, revenue on 4000, VAT on 2410.
QByteArray SalesPosting()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Müük");
    desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("Müük");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
    AddRow(*head, QStringLiteral("Nõue"), QStringLiteral("1200"))->Dsumma
        = QStringLiteral("SUM_KM_MAKSUST + SUM_KM");
    AddRow(*head, QStringLiteral("Tulu"), QStringLiteral("4000"))->Ksumma = QStringLiteral("SUM_KM_MAKSUST");
    AddRow(*head, QStringLiteral("Käibemaks"), QStringLiteral("2410"))->Ksumma = QStringLiteral("SUM_KM");
    return desc.SaveToBytes();
}

// Whether the run's commits are written through (TOLVAR_BENCH_LDOK_WRITE_THROUGH,
// on unless "0").
bool WritesThrough()
{
    return qEnvironmentVariable("TOLVAR_BENCH_LDOK_WRITE_THROUGH", QStringLiteral("1")).trimmed()
        != QLatin1String("0");
}

// One company that keeps a warehouse, with the sales kind MYYK (document
// type MYA, screen form 700, posting description 800 posted at once), the
// articles taxed at the Estonian 22%, partner 900 and warehouse 1 in
// Estonia. No price list: the articles' base prices are the sales prices.
struct Env {
    companytest::Installation site;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmLaduMainData> md;
    std::unique_ptr<TdmOtsija> finder;

    Env()
    {
        kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
        const QString file = QStringLiteral("benldok.fdb");
        site.addCompany(QStringLiteral("BENL"), file, {},
            QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"));
        for (const char *sql : {
                 "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('MYA', 'Müügiarve', "
                 "2)",
                 "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                 "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) "
                 "VALUES ('MYYK', 'Müügiarve', 'MYA', 1, 700, 2, 800, 2, 1, 2)",
                 "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (22, 22, 'Käibemaks "
                 "22%', '22', "
                 "'EE')",
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Ostjad', 1)",
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4000', 'Müügitulu')",
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('2410', 'Käibemaks')",
                 "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (900, 'Puidukoda', 1, 0)",
                 "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, RIIGI_KOOD) VALUES (1, 'Keskladu', 'EE')",
                 // The base currency, which every company keeps.
                 "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')",
             })
            site.companySql(file, QString::fromUtf8(sql));
        for (const Article &a : kArticles)
            site.companySql(file,
                QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, BAASHIND) "
                               "VALUES ('%1', '%1', 'tk', 1, 1, %2)")
                    .arg(QLatin1String(a.id))
                    .arg(a.price));
        // Every article is taxed at the standard rate, in force from the start.
        site.companySql(file,
            QStringLiteral("INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD) "
                           "SELECT NEXT VALUE FOR GEN_ART_KM_MAARAD_ID, ART_ID, '22' FROM ARTIKKEL"));
        // Ten thousand invoices do not fit the templates' small cache.
        site.useEngineCache(file);
        // A company's database is written through at each commit, and an
        // invoice's commits are much of its time there. With
        // TOLVAR_BENCH_LDOK_WRITE_THROUGH=0 they are not: what is left is
        // the processor's work of each side.
        site.writeThroughCommits(file, WritesThrough());
        dm = site.openCompany(QStringLiteral("BENL"));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        md = std::make_unique<TdmLaduMainData>(*dm);
        finder = std::make_unique<TdmOtsija>(*dm);
        store(
            QStringLiteral("EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (:ID, 2, 'Müük', "
                           ":SISU) MATCHING (VORM_ID)"),
            700, SalesForm());
        store(QStringLiteral("KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (:ID, 'Müük', "
                             ":SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            800, SalesPosting());
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    }
    ~Env()
    {
        finder.reset();
        md.reset();
        dm.reset();
        kanne::SetProgramKind(kanne::TProgramKind::Finance);
    }

    void store(const QString &target, int id, const QByteArray &content)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(QStringLiteral("UPDATE OR INSERT INTO ") + target);
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }
};

Env *g_env = nullptr;
// Invoices each side has made in this run, for the comparison of their sums.
qint64 g_moduleMade = 0, g_rawMade = 0;
// The module's time per invoice at each size, for the raw side's ratio.
std::map<int, double> g_moduleMs;
// And of the last tenth of its run.
std::map<int, double> g_moduleLastMs;

// Numbers of the raw side's invoices, apart from the module's.
constexpr int kNumberBase = 1000000;

// The count of invoices is the argument, and each side runs at two sizes in
// the same database, the larger after the smaller: a cost that grows with
// the invoices already there shows as a dearer invoice at the larger size.
// --benchmark_filter picks one side, and a shorter run passes other counts
// through TOLVAR_BENCH_LDOK_INVOICES ("300,3000").
std::vector<int> Sizes()
{
    std::vector<int> sizes;
    for (const QString &part : qEnvironmentVariable("TOLVAR_BENCH_LDOK_INVOICES").split(QLatin1Char(','))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok && n > 0) sizes.push_back(n);
    }
    if (sizes.empty()) sizes = { 1000, 10000 };
    return sizes;
}

void WithSizes(benchmark::internal::Benchmark *b)
{
    for (const int n : Sizes())
        b->Arg(n);
}

// What the posting-problem log says of the document, for a refused run.
QString PostingProblem(int headId)
{
    db::Transaction t(&g_env->dm->dbFirma);
    t.StartTransaction();
    db::SqlStatement q(&t);
    q.setSQL(QStringLiteral("SELECT ERR_DESC FROM KONTER_PROB WHERE DOK_ID = :ID"));
    q.ParamByName(QStringLiteral("ID")).setValue(headId);
    q.ExecQuery();
    const QString text = q.Eof() ? QString() : q.AsString(0).trimmed();
    q.Close();
    t.Commit();
    return text;
}

db::Field &F(db::DataSet &ds, const char *name)
{
    return *ds.FieldByName(QLatin1String(name));
}

void BM_ModulePost(benchmark::State &state)
{
    TdmLDokDesktop m(*g_env->dm, *g_env->md);
    const QDate kuup(2026, 5, 4);
    const int invoices = int(state.range(0));
    qint64 made = 0;
    // Where an invoice's time goes: the new document, its rows with their
    // prices, confirming and posting.
    qint64 newNs = 0, rowsNs = 0, postNs = 0;
    // The last tenth of the run on its own: what the thousandth or the
    // ten-thousandth invoice costs, where the mean also holds the first.
    const int tailFrom = invoices - std::max(1, invoices / 10);
    qint64 tailNs = 0, tailMade = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        try {
            for (int i = 0; i < invoices; ++i) {
                const qint64 before = newNs + rowsNs + postNs;
                clock.start();
                m.CreateLDok(QStringLiteral("MYYK"));
                {
                    // The head filled as the generators fill theirs: its
                    // formulas follow the three changes at its post.
                    warehouse::TProgramFill fill(m);
                    F(m.quLDokHead, "PART_ID").setAsInteger(900);
                    F(m.quLDokHead, "LAHTE_LADU").setAsInteger(1);
                    F(m.quLDokHead, "DOK_KUUP").setAsDate(kuup);
                    m.quLDokHead.Post();
                }
                newNs += clock.nsecsElapsed();

                clock.start();
                // The form's formulas price and tax each row from its article
                // and quantity, as a generator's run leaves them to, filling
                // the rows as the generators do.
                {
                    warehouse::TProgramFill fill(m);
                    for (int r = 0; r < kRows; ++r) {
                        db::Query &rows = m.quLDokRead;
                        rows.Append();
                        F(rows, "ART_ID").setAsString(QLatin1String(kArticles[r].id));
                        // The article's formulas may have saved the row already.
                        if (!rows.Editing()) rows.Edit();
                        F(rows, "KOGUS").setAsFloat(Kogus(i, r));
                        rows.Post();
                    }
                }
                rowsNs += clock.nsecsElapsed();

                clock.start();
                if (const int result = m.PostLDok(); result != 0) {
                    // The benchmark keeps the pointer until it reports.
                    static std::string why;
                    why = ("PostLDok refused: " + m.GetResultText(result) + ' '
                        + PostingProblem(m.OpenHeadId))
                              .toStdString();
                    state.SkipWithError(why.c_str());
                    return;
                }
                postNs += clock.nsecsElapsed();
                ++made;
                if (i >= tailFrom) {
                    tailNs += newNs + rowsNs + postNs - before;
                    ++tailMade;
                }
            }
            m.CloseLDok();
        } catch (const std::exception &e) {
            static std::string why;
            why = e.what();
            state.SkipWithError(why.c_str());
            return;
        }
    }
    g_moduleMade += made;
    state.SetItemsProcessed(made);
    state.SetLabel(WritesThrough() ? "written through" : "not written through");
    if (made > 0) {
        const double ms = double(newNs + rowsNs + postNs) / 1e6 / double(made);
        g_moduleMs[invoices] = ms;
        state.counters["ms_per_invoice"] = ms;
        state.counters["new_ms"] = double(newNs) / 1e6 / double(made);
        state.counters["rows_ms"] = double(rowsNs) / 1e6 / double(made);
        state.counters["post_ms"] = double(postNs) / 1e6 / double(made);
    }
    if (tailMade > 0) {
        g_moduleLastMs[invoices] = double(tailNs) / 1e6 / double(tailMade);
        state.counters["last_ms"] = g_moduleLastMs[invoices];
    }
}

// The same invoices as the module leaves them confirmed: the valid head, its
// five priced rows and its posted three-row entry, each invoice committed on
// its own.
// The last invoice of each side column by column (its head, its rows, its
// entry's head and rows), but for what names the invoice: the keys, the
// numbers and the moments. Empty when the raw side writes every value the
// module leaves, which the sums alone do not show.
QString ColumnDifferences(db::Transaction &t)
{
    static const QSet<QString> naming { QStringLiteral("L_DOK_HEAD_ID"), QStringLiteral("L_DOK_READ_ID"),
        QStringLiteral("REA_NR"), QStringLiteral("L_DOK_REA_NUM"), QStringLiteral("DOK_NR"),
        QStringLiteral("DOK_TEG_NR"), QStringLiteral("DOK_PEREKOND_ID"), QStringLiteral("KANDE_HEAD_ID"),
        QStringLiteral("HEAD_ID"), QStringLiteral("REA_ID"), QStringLiteral("KANDE_NR") };
    struct Side {
        const char *table, *select;
    };
    // The last invoice of a side: the highest head of its numbers.
    const QString head = QStringLiteral("(SELECT MAX(L_DOK_HEAD_ID) FROM L_DOK_HEAD WHERE TEH_LIIK_KOOD = "
                                        "'MYYK' AND DOK_NR %1 %2)");
    const Side tables[] = {
        { "L_DOK_HEAD", "SELECT H.* FROM L_DOK_HEAD H WHERE H.L_DOK_HEAD_ID = %1" },
        { "L_DOK_READ", "SELECT R.* FROM L_DOK_READ R WHERE R.L_DOK_HEAD_ID = %1 ORDER BY R.L_DOK_READ_ID" },
        { "KANDE_HEAD",
            "SELECT K.* FROM KANDE_HEAD K JOIN L_DOK_HEAD H ON H.KANDE_HEAD_ID = K.HEAD_ID WHERE "
            "H.L_DOK_HEAD_ID = %1" },
        { "KANDE_READ",
            "SELECT K.* FROM KANDE_READ K JOIN L_DOK_HEAD H ON H.KANDE_HEAD_ID = K.HEAD_ID WHERE "
            "H.L_DOK_HEAD_ID = %1 ORDER BY K.REA_ID" },
    };
    QStringList found;
    for (const Side &side : tables) {
        db::SqlStatement module(&t), raw(&t);
        module.setSQL(QString::fromUtf8(side.select).arg(head.arg(QStringLiteral("<")).arg(kNumberBase)));
        raw.setSQL(QString::fromUtf8(side.select).arg(head.arg(QStringLiteral(">=")).arg(kNumberBase)));
        module.ExecQuery();
        raw.ExecQuery();
        for (int row = 1; !module.Eof() || !raw.Eof(); ++row) {
            if (module.Eof() != raw.Eof()) {
                found << QStringLiteral("%1 has another count of rows").arg(QLatin1String(side.table));
                break;
            }
            for (int i = 0; i < module.FieldCount(); ++i) {
                const QString name = module.FieldName(i);
                const QVariant a = module.IsNull(i) ? QVariant() : module.Value(i);
                const QVariant b = raw.IsNull(i) ? QVariant() : raw.Value(i);
                if (naming.contains(name) || a.typeId() == QMetaType::QDateTime) continue;
                if (a.isNull() != b.isNull() || (!a.isNull() && a.toString() != b.toString()))
                    found << QStringLiteral("%1.%2 (row %3): %4 against %5")
                                 .arg(QLatin1String(side.table), name)
                                 .arg(row)
                                 .arg(a.isNull() ? QStringLiteral("NULL") : a.toString(),
                                     b.isNull() ? QStringLiteral("NULL") : b.toString());
            }
            module.Next();
            raw.Next();
        }
        module.Close();
        raw.Close();
    }
    return found.join(QStringLiteral("; "));
}

// The sums of the module's invoices and of the raw ones, side by side: the
// heads' totals, the rows' amounts and the entries' debits and credits. Empty
// when both sides made the same documents.
QString Differences()
{
    db::Transaction t(&g_env->dm->dbFirma);
    t.StartTransaction();
    db::SqlStatement q(&t);
    q.setSQL(QStringLiteral(
        "SELECT IIF(H.DOK_NR >= %1, 1, 0) AS SIDE, COUNT(*), SUM(H.KAUBAD_KOKKU_VAL), SUM(H.KAIBEMAKS_VAL), "
        "SUM(H.KOIK_KOKKU_VAL), SUM(H.DOK_TASUMISELE_KUULUB), "
        // What the rows' insert trigger gives them: a number and the kind.
        "SUM((SELECT COUNT(*) FROM L_DOK_READ R WHERE R.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID "
        "AND R.L_DOK_REA_NUM IS NOT NULL AND R.TEH_LIIK_KOOD = 'MYYK')), "
        "SUM((SELECT SUM(R.KOGUS * R.HIND_VAL) + SUM(R.KM_MAKSUST) + COUNT(*) FROM L_DOK_READ R "
        "WHERE R.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID AND R.KM_ID = 22)), "
        "SUM((SELECT SUM(K.D_SUM) FROM KANDE_READ K WHERE K.HEAD_ID = H.KANDE_HEAD_ID)), "
        "SUM((SELECT SUM(K.K_SUM) FROM KANDE_READ K WHERE K.HEAD_ID = H.KANDE_HEAD_ID)) "
        "FROM L_DOK_HEAD H WHERE H.TEH_LIIK_KOOD = 'MYYK' AND H.STATE = 0 GROUP BY 1 ORDER BY 1")
                 .arg(kNumberBase));
    QStringList sides;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        QStringList sums;
        for (int i = 1; i < q.FieldCount(); ++i)
            sums << QString::number(q.AsFloat(i), 'f', 2);
        sides << sums.join(QLatin1Char(' '));
    }
    q.Close();
    QString columns;
    if (sides.size() == 2 && sides[0] == sides[1]) columns = ColumnDifferences(t);
    t.Commit();
    if (sides.size() == 2 && sides[0] == sides[1] && columns.isEmpty()) return QString();
    return QStringLiteral("The module's and the raw invoices differ: ")
        + (columns.isEmpty() ? sides.join(QStringLiteral(" / ")) : columns);
}

void BM_RawInsert(benchmark::State &state)
{
    db::Transaction t(&g_env->dm->dbFirma);
    t.Params = db::ReadCommittedWait();
    db::SqlStatement ids(&t), number(&t), head(&t), row(&t), entry(&t), entryRow(&t);
    ids.setSQL(QStringLiteral("SELECT NEXT VALUE FOR GEN_L_DOK_HEAD_ID, GEN_ID(L_DOK_READ_ID, 5), NEXT VALUE "
                              "FOR KAN_HEAD_ID_GEN, GEN_ID(REA_ID_GEN, 3) FROM RDB$DATABASE"));
    // The numbers go on from the highest one, counted here: only the
    // posting writes the counter of entry numbers.
    number.setSQL(QStringLiteral("SELECT COALESCE(MAX(KANDE_NR), 0) FROM KANDE_HEAD"));
    // What the module's formulas leave on the head: the kind's name, the
    // document's number as its own, the other dates of today, no price list
    // (so no currency), and the totals of the rows.
    head.setSQL(QStringLiteral(
        "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
        "DOK_KUUP, DOK_KUUP_2, DOK_KUUP_3, MAKSUSTAMIS_KUUP, PART_ID, LAHTE_LADU, DOK_TEG_NR, DOK_TEG_NIMI, "
        "VAL_KOOD, PVAL_KOOD, MUUDAB_LADU, MUUDAB_BRONNI, TAHAB_LAEKUMIST, TAHAB_TASUMIST, YMARDA, "
        "KANDE_HEAD_ID, RES_OPT, KAUBAD_KOKKU, KAUBAD_KOKKU_VAL, SOETUSE_LISAKULUD_VAL, MUUD_LISAKULUD_VAL, "
        "YLD_KULUD, KOKKU_KM_TA, KOKKU_KM_TA_VAL, KAIBEMAKS, KAIBEMAKS_VAL, KOIK_KOKKU, KOIK_KOKKU_VAL, "
        "DOK_TASUMISELE_KUULUB, DOK_TASUMISELE_KUULUB_VAL, KLIENDILE_TAGASI_VAL, DOK_KMS_ERI, "
        "DOK_PEREKOND_ID, L_DOK_KINNITATUD, L_DOK_KINNITAJA) VALUES (:ID, "
        ":DOK_NR, 'MYA', 'MYYK', 1, 0, :KUUP, CURRENT_DATE, CURRENT_DATE, :KUUP, 900, 1, :DOK_NR, "
        "'Müügiarve', '', 'EUR', 1, 0, 1, 0, 0, :KANDE_HEAD_ID, NULL, :SUMMA, :SUMMA, 0, 0, 0, :SUMMA, "
        ":SUMMA, "
        ":KM, :KM, :KOKKU, :KOKKU, :KOKKU, :KOKKU, 0, 0, :ID, CURRENT_TIMESTAMP, CURRENT_USER)"));
    row.setSQL(QStringLiteral(
        "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LISASTR, DOK_TYYP_KOOD, "
        "DOK_KUUP, PART_ID, LAHTE_LADU, STATE, MUUDAB_LADU, MUUDAB_BRONNI, TAHAB_LAEKUMIST, TAHAB_TASUMIST, "
        "KOGUS, PVAL_KOOD, HIND, HIND_VAL, SOODUSTUS, KM_ID, KOKKU, KOKKU_VAL, KOKKU_SOOD, KOKKU_SOOD_VAL, "
        "KM_MAKSUST, KM_MAKSUST_VAL, LAHTE_LADU_ERINEV, SIHT_LADU_ERINEV) VALUES (:ID, :HEAD_ID, :REA_NR, "
        ":ART_ID, :ART_ID, 'MYA', :KUUP, 900, 1, 0, 1, 0, 1, 0, :KOGUS, 'EUR', :HIND, :HIND, 0, 22, "
        ":MAKSUST, "
        ":MAKSUST, :MAKSUST, :MAKSUST, :MAKSUST, :MAKSUST, NULL, NULL)"));
    entry.setSQL(QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_KUUP, DOK_TYYP, "
        "TEH_LIIK, "
        "DOK_NR, KANDE_SELGITUS, PVAL_KOOD, VAL_KOOD, PARITOLU) VALUES (:HEAD_ID, :KANDE_NR, 1, 0, :KUUP, "
        ":KUUP, 'MYA', 'MYYK', :DOK_NR, 'Müük', 'EUR', 'EUR', 42)"));
    // The rows carry their posted head's copies, as the module's do.
    entryRow.setSQL(QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM_VAL, K_SUM_VAL, "
        "D_SUM, "
        "K_SUM, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, DOK_KUUP, DOK_TYYP, TEH_LIIK, DOK_NR) VALUES "
        "(:REA_ID, "
        ":HEAD_ID, :KONTO_NR, 'EUR', 'EUR', :D, :K, :D, :K, 0, :KANDE_NR, 1, :KUUP, :KUUP, 'MYA', 'MYYK', "
        ":DOK_NR)"));
    const QDate kuup(2026, 5, 4);
    const int invoices = int(state.range(0));
    qint64 made = 0;
    const int tailFrom = invoices - std::max(1, invoices / 10);
    qint64 tailNs = 0, tailMade = 0;
    QElapsedTimer clock, one;
    clock.start();
    for (auto _ : state) {
        t.StartTransaction();
        number.ExecQuery();
        int lastNr = number.AsInteger(0);
        number.Close();
        for (int i = 0; i < invoices; ++i) {
            one.start();
            ids.ExecQuery();
            const int headId = ids.AsInteger(0), lastRowId = ids.AsInteger(1), kandeHeadId = ids.AsInteger(2),
                      lastReaId = ids.AsInteger(3);
            ids.Close();
            const int kandeNr = ++lastNr;
            const int dokNr = kNumberBase + headId;

            std::array<double, kRows> maksust {};
            double summa = 0;
            for (int r = 0; r < kRows; ++r) {
                maksust[r] = Cents(Kogus(i, r) * kArticles[r].price);
                summa += maksust[r];
            }
            const double km = Cents(summa * kKmMaar / 100);

            head.ParamByName(QStringLiteral("ID")).setValue(headId);
            head.ParamByName(QStringLiteral("DOK_NR")).setValue(dokNr);
            head.ParamByName(QStringLiteral("KUUP")).setValue(kuup);
            head.ParamByName(QStringLiteral("KANDE_HEAD_ID")).setValue(kandeHeadId);
            head.ParamByName(QStringLiteral("SUMMA")).setValue(summa);
            head.ParamByName(QStringLiteral("KM")).setValue(km);
            head.ParamByName(QStringLiteral("KOKKU")).setValue(summa + km);
            head.ExecQuery();
            for (int r = 0; r < kRows; ++r) {
                row.ParamByName(QStringLiteral("ID")).setValue(lastRowId - kRows + 1 + r);
                row.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
                // The module's rows bring no number: their insert trigger
                // numbers them by their key.
                row.ParamByName(QStringLiteral("REA_NR")).setValue(lastRowId - kRows + 1 + r);
                row.ParamByName(QStringLiteral("ART_ID")).setValue(QLatin1String(kArticles[r].id));
                row.ParamByName(QStringLiteral("KUUP")).setValue(kuup);
                row.ParamByName(QStringLiteral("KOGUS")).setValue(Kogus(i, r));
                row.ParamByName(QStringLiteral("HIND")).setValue(kArticles[r].price);
                row.ParamByName(QStringLiteral("MAKSUST")).setValue(maksust[r]);
                row.ExecQuery();
            }

            entry.ParamByName(QStringLiteral("HEAD_ID")).setValue(kandeHeadId);
            entry.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
            entry.ParamByName(QStringLiteral("KUUP")).setValue(kuup);
            entry.ParamByName(QStringLiteral("DOK_NR")).setValue(dokNr);
            entry.ExecQuery();
            const struct {
                const char *konto;
                double d, k;
            } lines[] = { { "1200", summa + km, 0 }, { "4000", 0, summa }, { "2410", 0, km } };
            for (int r = 0; r < 3; ++r) {
                entryRow.ParamByName(QStringLiteral("REA_ID")).setValue(lastReaId - 2 + r);
                entryRow.ParamByName(QStringLiteral("HEAD_ID")).setValue(kandeHeadId);
                entryRow.ParamByName(QStringLiteral("KONTO_NR")).setValue(QLatin1String(lines[r].konto));
                entryRow.ParamByName(QStringLiteral("D"))
                    .setValue(lines[r].d != 0 ? QVariant(lines[r].d) : QVariant());
                entryRow.ParamByName(QStringLiteral("K"))
                    .setValue(lines[r].k != 0 ? QVariant(lines[r].k) : QVariant());
                entryRow.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
                entryRow.ParamByName(QStringLiteral("KUUP")).setValue(kuup);
                entryRow.ParamByName(QStringLiteral("DOK_NR")).setValue(dokNr);
                entryRow.ExecQuery();
            }
            t.CommitRetaining();
            ++made;
            if (i >= tailFrom) {
                tailNs += one.nsecsElapsed();
                ++tailMade;
            }
        }
        t.Commit();
    }
    const double ms = made > 0 ? double(clock.nsecsElapsed()) / 1e6 / double(made) : 0;
    g_rawMade += made;
    state.SetItemsProcessed(made);
    state.SetLabel(WritesThrough() ? "written through" : "not written through");
    if (made > 0) {
        state.counters["ms_per_invoice"] = ms;
        // The module's invoice against the raw one of the same size: both
        // times and their ratio.
        if (const auto it = g_moduleMs.find(invoices); it != g_moduleMs.end()) {
            state.counters["module_ms"] = it->second;
            state.counters["raw_ms"] = ms;
            state.counters["ratio"] = it->second / ms;
        }
        if (tailMade > 0) {
            const double last = double(tailNs) / 1e6 / double(tailMade);
            state.counters["last_ms"] = last;
            if (const auto it = g_moduleLastMs.find(invoices); it != g_moduleLastMs.end())
                state.counters["last_ratio"] = it->second / last;
        }
    }
    if (g_moduleMade == g_rawMade) {
        static std::string why;
        why = Differences().toStdString();
        if (!why.empty()) state.SkipWithError(why.c_str());
    }
}

} // namespace

BENCHMARK(BM_ModulePost)->Apply(WithSizes)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RawInsert)->Apply(WithSizes)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_ldok", g_env);
}
