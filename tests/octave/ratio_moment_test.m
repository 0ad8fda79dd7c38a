% orvenna (and orvalis) as an Octave user calls them.
A = [0.5 0.5; 0.5 0.5];
b = [1 2];
names = {'orvenna', 'orvalis'};
for k = 1:numel(names)
  f = str2func(names{k});
  n = names{k};
  [value, err_bound, n_terms] = f(A, b, 2, 1, 1e-10, 3);
  check_bits([n ' worked example'], [value n_terms], [0.51513671875 3]);
  if ~(err_bound > 1e-10)
    global failures
    failures = failures + 1;
    printf('FAIL %s bound after max_order terms\n', n);
  end
  [value, err_bound, n_terms] = f(A, b, 2, 0, 1e-10, 3);
  check_bits([n ' q = 0'], [value err_bound n_terms], [3 0 0]);
  check_bits([n ' one output'], f(A, b, 2, 1, 1e-10, 3), 0.51513671875);
  [value, err_bound, n_terms] = f(-eye(3), ones(3, 1), 1, 0, 0, 5);
  check_bits([n ' A = -I'], [value err_bound n_terms], [-3 0 0]);
  [value, err_bound, n_terms] = f(A + 2i, b, 2, 1, 1e-10, 3);
  check_bits([n ' complex input read as its real part'], [value n_terms], [0.51513671875 3]);
  [value, err_bound, n_terms] = f(A, [1 2], 2, 1, 1e-10, -1);
  check_nan([n ' negative max_order'], [value err_bound n_terms], 1, 3);
  [value, err_bound, n_terms] = f(A, single(b), 2, 1, 1e-10, 3);
  check_nan([n ' single b'], [value err_bound n_terms], 1, 3);
  [value, err_bound, n_terms] = f(A, 1, 2, 1, 1e-10, 3);
  check_nan([n ' b too short'], [value err_bound n_terms], 1, 3);
  [value, err_bound, n_terms] = f(A, b, 2, 1, 1e-10);
  check_nan([n ' max_order missing'], [value err_bound n_terms], 1, 3);
  [value, err_bound, n_terms] = f(zeros(0, 0), zeros(0, 1), 2, 1, 1e-10, 3);
  check_nan([n ' m = 0'], [value err_bound n_terms], 1, 3);
end
% The two roads agree up to rounding.
A = [2 0.5 0.25; 0.5 1.5 -0.375; 0.25 -0.375 1];
b = [1 0.75 1.25];
[x, ex, nx] = orvenna(A, b, 3, 2, 1e-13, 500);
[y, ey, ny] = orvalis(A, b, 3, 2, 1e-13, 500);
if ~(abs(x - y) <= 1e-14 * abs(x) && abs(nx - ny) <= 1)
  global failures
  failures = failures + 1;
  printf('FAIL orvenna and orvalis differ: %.17g %.17g\n', x, y);
end
[value, err_bound, n_terms] = orvalis(A, b, 2^29 - 2, 1, -1, 2^29 - 2);
check_nan('orvalis tables beyond memory', [value err_bound n_terms], 1, 3);
finish_checks('ratio_moment');
